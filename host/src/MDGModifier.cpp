/*
 * Queues changes to plugs, connections and array elements, applies them in order with doIt and
 * takes them back in reverse with undoIt. The queuing methods check only their arguments; the
 * state of the scene is read when a change is applied, which is also when the old values for undo
 * are captured. Successive changes of one kind to elements of the same numeric array are gathered
 * in a single run. A done flag on the other changes, and a run's own count, let doIt go on after a
 * failure or after more has been queued.
 */
#include <maya/MDGModifier.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MString.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/modifierOps.h"

using quilhost::HostAccess;
using quilhost_detail::hostState;

namespace quilhost_detail {

// Queues a connection or a disconnection of source and dest.
MStatus queueConnection(ModifierOps& ops, ModifierOp::Kind kind, const MPlug& source, const MPlug& dest) {
  // Only null plugs are refused at this point; whether the two can be connected shows when the
  // change is applied.
  if (source.isNull() || dest.isNull()) return MStatus::kInvalidParameter;
  ModifierOp op;
  op.kind = kind;
  op.plug = source;
  // Both connection kinds need this, since apply and takeBack use op.extra without a null check.
  op.more().other = dest;
  ops.push(std::move(op));
  return MStatus::kSuccess;
}

// A new run for changes of this kind on the element's array.
ElementRun& newRun(ModifierOps& ops, ElementRun::Kind kind, const MPlug& element, bool breakConnections) {
  ModifierOp op;
  op.kind = ModifierOp::Kind::Run;
  op.run = std::make_unique<ElementRun>();
  op.run->kind = kind;
  op.run->breakConnections = breakConnections;
  op.run->array = element.array();
  ops.push(std::move(op));
  // Relies on push leaving ops.open at the run just queued. The run has no elements yet; the
  // caller adds the first through joinedOpenRun.
  return *ops.open;
}

// Adds the element to the last change queued when that is a run of this kind on the element's array:
// tried first, inline, so that a long run of elements costs little each.
inline bool joinedOpenRun(ModifierOps& ops, ElementRun::Kind kind, const MPlug& element, bool breakConnections,
                          double value) {
  ElementRun* run = ops.open;
  const int64_t logical = HostAccess::plugLogical(element);
  // One run holds one kind and one breakConnections flag for all its elements, so both must match.
  // Writing elements 3, 4 and 5 of an array in turn gives one run with logical {3, 4, 5} and three
  // numbers; removing element 4 next does not join it, because the kind differs. A negative index
  // means that the plug is no element.
  if (!run || run->kind != kind || run->breakConnections != breakConnections || logical < 0 || !run->sameArray(element))
    return false;
  run->logical.push_back(static_cast<uint32_t>(logical));
  // In a Write run the two lists stay parallel, one number for each index; a Remove run gets no
  // numbers here.
  if (kind == ElementRun::Kind::Write) run->number.push_back(value);
  return true;
}

// Whether a plug is an element of an array of plain numbers, which an element run changes.
bool inNumericArray(const MPlug& plug) {
  const auto* a = HostAccess::plugAttribute(plug);
  return a && a->array && a->numericElements() && HostAccess::plugLogical(plug) >= 0;
}

// Finds the connections with either end on the element itself or on a direct child of it. A child
// matches by node, by its attribute's parent and by the index of the element it sits in. The
// result holds copies, so the caller can disconnect while walking it.
std::vector<HostState::Connection> connectionsOf(const MPlug& element) {
  std::vector<HostState::Connection> out;
  for (const auto& c : hostState().connections) {
    for (const MPlug* p : {&c.source, &c.dest}) {
      const bool own = *p == element;
      const bool child = HostAccess::plugNode(*p) == HostAccess::plugNode(element) &&
                         HostAccess::plugAttribute(*p)->parent == HostAccess::plugAttribute(element) &&
                         HostAccess::plugParentLogical(*p) == HostAccess::plugLogical(element);
      if (own || child) {
        out.push_back(c);
        // Both ends may belong to this element; stopping at the first match keeps such a
        // connection from being listed twice.
        break;
      }
    }
  }
  return out;
}

}  // namespace quilhost_detail

using quilhost_detail::ModifierOp;
using Kind = quilhost_detail::ModifierOp::Kind;

namespace {
using quilhost_detail::connectionsOf;

// Removes one element in an order that can be undone: a missing element, or a connected one
// without breakConnections, is refused before anything changes. After that the connections are cut
// and remembered, and last the element goes, with its contents kept in op.removed.
MStatus removeElement(ModifierOp& op) {
  if (!op.plug.isElement() || !quilhost_detail::elementExists(op.plug)) return MStatus::kInvalidParameter;
  std::vector<quilhost_detail::HostState::Connection> dropped = connectionsOf(op.plug);
  if (!dropped.empty() && !op.breakConnections) return MStatus::kFailure;
  for (const auto& c : dropped) quilhost_detail::disconnectPlugs(c.source, c.dest);
  // extra is made only when there are connections to keep. If it is there from an earlier doIt,
  // the list is replaced even by an empty one, so that a later undo does not bring back
  // connections from the earlier round.
  if (!dropped.empty() || op.extra) op.more().dropped = std::move(dropped);
  return quilhost_detail::removeElement(op.plug, op.removed) ? MStatus::kSuccess : MStatus::kFailure;
}

MStatus apply(ModifierOp& op) {
  std::string error;
  switch (op.kind) {
    case Kind::Connect:
      return quilhost_detail::connectPlugs(op.plug, op.extra->other, error) ? MS::kSuccess : MS::kFailure;
    case Kind::Disconnect:
      return quilhost_detail::disconnectPlugs(op.plug, op.extra->other) ? MS::kSuccess : MS::kFailure;
    case Kind::SetNumber:
      // Both old facts must be read before setDouble changes the plug. Undo needs existed to
      // choose between writing the old number back and removing an element that this change
      // brought into being.
      op.existed = !op.plug.isElement() || quilhost_detail::elementExists(op.plug);
      op.oldNumber = op.plug.asDouble();
      return op.plug.setDouble(op.number);
    case Kind::SetMesh:
      op.extra->oldMesh = quilhost_detail::storedMesh(op.plug);
      // The node gets its own clone, so edits to the stored mesh do not reach the queued one, and
      // a doIt after an undo sets the same mesh again.
      return quilhost_detail::setStoredMesh(op.plug, op.extra->mesh->clone()) ? MS::kSuccess : MS::kInvalidParameter;
    case Kind::RemoveElement: return removeElement(op);
    case Kind::Command: return MGlobal::executeCommand(MString(op.extra->command.c_str()));
    case Kind::Run: return op.run->apply();
  }
  return MStatus::kFailure;
}

// Reverses one change with what apply saved in it, so apply must have run on the op first.
MStatus takeBack(ModifierOp& op) {
  std::string error;
  switch (op.kind) {
    case Kind::Connect: return quilhost_detail::disconnectPlugs(op.plug, op.extra->other) ? MS::kSuccess : MS::kFailure;
    case Kind::Disconnect:
      return quilhost_detail::connectPlugs(op.plug, op.extra->other, error) ? MS::kSuccess : MS::kFailure;
    case Kind::SetNumber: {
      if (op.existed) return op.plug.setDouble(op.oldNumber);
      // The element did not exist before this change, so nothing needs its contents once it is
      // gone.
      quilhost_detail::ElementCopy ignored;
      return quilhost_detail::removeElement(op.plug, ignored) ? MS::kSuccess : MS::kFailure;
    }
    case Kind::SetMesh: return quilhost_detail::setStoredMesh(op.plug, op.extra->oldMesh) ? MS::kSuccess : MS::kFailure;
    case Kind::RemoveElement: {
      // The element must be back before its connections can be made. A connection that cannot be
      // restored is passed over, and the step still counts as a success.
      if (!quilhost_detail::restoreElement(op.plug, op.removed)) return MStatus::kFailure;
      if (op.extra) {
        for (const auto& c : op.extra->dropped) quilhost_detail::connectPlugs(c.source, c.dest, error);
      }
      return MStatus::kSuccess;
    }
    case Kind::Command: return MStatus::kSuccess;  // a command given as text is not taken back here
    case Kind::Run: return op.run->takeBack();
  }
  return MStatus::kFailure;
}

// True when the plug stands for one number: a plain numeric attribute, or a single element of a
// numeric array. The array as a whole does not qualify.
bool numericPlug(const MPlug& plug) {
  const auto* a = HostAccess::plugAttribute(plug);
  return a && a->kind == quilhost_detail::Attribute::Kind::Numeric && (!a->array || plug.isElement());
}

}  // namespace

MDGModifier::MDGModifier() : ops_(std::make_unique<quilhost_detail::ModifierOps>()) {}
MDGModifier::~MDGModifier() = default;

MStatus MDGModifier::connect(const MPlug& source, const MPlug& dest) {
  return quilhost_detail::queueConnection(*ops_, Kind::Connect, source, dest);
}

MStatus MDGModifier::disconnect(const MPlug& source, const MPlug& dest) {
  return quilhost_detail::queueConnection(*ops_, Kind::Disconnect, source, dest);
}

MStatus MDGModifier::connect(const MObject& sourceNode, const MObject& sourceAttr, const MObject& destNode,
                             const MObject& destAttr) {
  return connect(MPlug(sourceNode, sourceAttr), MPlug(destNode, destAttr));
}

MStatus MDGModifier::disconnect(const MObject& sourceNode, const MObject& sourceAttr, const MObject& destNode,
                                const MObject& destAttr) {
  return disconnect(MPlug(sourceNode, sourceAttr), MPlug(destNode, destAttr));
}

// Accepts only mesh data for a mesh attribute. The mesh is cloned as it is queued, so what the
// caller does to plugValue before doIt has no effect on the value set.
MStatus MDGModifier::newPlugValue(const MPlug& plug, MObject& plugValue) {
  auto mesh = std::dynamic_pointer_cast<quilhost_detail::MeshData>(HostAccess::impl(plugValue));
  const auto* a = HostAccess::plugAttribute(plug);
  if (!mesh || !a || !a->isMesh()) return MStatus::kInvalidParameter;
  ModifierOp op;
  op.kind = Kind::SetMesh;
  op.plug = plug;
  op.more().mesh = mesh->clone();
  ops_->push(std::move(op));
  return MStatus::kSuccess;
}

namespace {
// What an element change that joins no open run queues: a new run inside a numeric array, one change
// elsewhere. Apart, so that joining a run stays a short call.
[[gnu::noinline]] MStatus queueChange(quilhost_detail::ModifierOps& ops, const MPlug& plug, Kind kind,
                                      bool breakConnections, double value) {
  using quilhost_detail::ElementRun;
  const bool removal = kind == Kind::RemoveElement;
  // A removal needs only an element, of whatever attribute kind; a write needs a plug that holds
  // one number.
  if (removal ? !plug.isElement() : !numericPlug(plug)) return MStatus::kInvalidParameter;
  if (quilhost_detail::inNumericArray(plug)) {
    const ElementRun::Kind runKind = removal ? ElementRun::Kind::Remove : ElementRun::Kind::Write;
    quilhost_detail::newRun(ops, runKind, plug, breakConnections);
    // This is sure to join, so its result is not looked at: the run has just been opened with the
    // same kind, flag and array, and inNumericArray has ruled out a negative index.
    quilhost_detail::joinedOpenRun(ops, runKind, plug, breakConnections, value);
    return MStatus::kSuccess;
  }
  ModifierOp op;
  op.kind = kind;
  op.plug = plug;
  op.number = value;
  op.breakConnections = breakConnections;
  ops.push(std::move(op));
  return MStatus::kSuccess;
}
}  // namespace

// The int, float, bool and short setters end here as well, so a queued number is held as a double.
// Joining needs no numericPlug test, because queueChange opens a run only for an element of a
// numeric array.
MStatus MDGModifier::newPlugValueDouble(const MPlug& plug, double plugValue) {
  using quilhost_detail::ElementRun;
  if (quilhost_detail::joinedOpenRun(*ops_, ElementRun::Kind::Write, plug, false, plugValue)) return MStatus::kSuccess;
  return queueChange(*ops_, plug, Kind::SetNumber, false, plugValue);
}

MStatus MDGModifier::newPlugValueInt(const MPlug& plug, int plugValue) { return newPlugValueDouble(plug, plugValue); }
MStatus MDGModifier::newPlugValueFloat(const MPlug& plug, float plugValue) {
  return newPlugValueDouble(plug, static_cast<double>(plugValue));
}
MStatus MDGModifier::newPlugValueBool(const MPlug& plug, bool plugValue) {
  return newPlugValueDouble(plug, plugValue ? 1.0 : 0.0);
}
MStatus MDGModifier::newPlugValueShort(const MPlug& plug, short plugValue) {
  return newPlugValueDouble(plug, plugValue);
}

MStatus MDGModifier::removeMultiInstance(const MPlug& plug, bool breakConnections) {
  using quilhost_detail::ElementRun;
  // The 0.0 only fills the parameter; a Remove run does not store it.
  if (quilhost_detail::joinedOpenRun(*ops_, ElementRun::Kind::Remove, plug, breakConnections, 0.0))
    return MStatus::kSuccess;
  return queueChange(*ops_, plug, Kind::RemoveElement, breakConnections, 0.0);
}

// The text is run by doIt and is not reversed by undoIt, which still clears the done flag: doIt
// after an undo runs the command a second time.
MStatus MDGModifier::commandToExecute(const MString& command) {
  ModifierOp op;
  op.kind = Kind::Command;
  op.more().command = command.asChar();
  ops_->push(std::move(op));
  return MStatus::kSuccess;
}

// Stops at the first failure and leaves the earlier changes in effect. If the second of three
// changes fails, the first stays done, and the next call skips it and tries the second again. To
// return to the starting state after a failure, the caller has to call undoIt.
MStatus MDGModifier::doIt() {
  for (ModifierOp& op : ops_->ops) {
    if (op.done) continue;
    MStatus s = apply(op);
    if (!s) return s;
    // A run counts the elements it did itself: one stopped midway does the rest next time.
    op.done = !op.run;
  }
  return MStatus::kSuccess;
}

// Works backwards because a later change may rest on an earlier one. Unlike doIt it carries on
// after a failure, and it returns the status of the last failure it met.
MStatus MDGModifier::undoIt() {
  MStatus result;
  for (auto it = ops_->ops.rbegin(); it != ops_->ops.rend(); ++it) {
    // done stays false for a run, even a completed one, so runs are handed to takeBack regardless
    // and use their own count to know what to reverse.
    if (!it->done && !it->run) continue;
    MStatus s = takeBack(*it);
    if (!s) result = s;
    it->done = false;
  }
  return result;
}
