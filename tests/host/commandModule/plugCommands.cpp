/*
 * Writes, connects and removes plugs through an MDGModifier, so that each change can be taken
 * back. A doIt parses its arguments with the command's own syntax, resolves plugs, queues the
 * change on the modifier and then calls redoIt, which carries it out. The host's later undo and
 * redo replay that same modifier, so it must live as long as the command object. Failures found
 * before that step leave the graph untouched, and most of them are shown with displayError.
 */
#include <maya/MArgDatabase.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MSelectionList.h>
#include <maya/MString.h>

#include "tests/host/commandModule/testCommands.h"

namespace {
// The plug an attribute name and an optional index give on the command's one object.
MStatus targetPlug(const MArgDatabase& args, MPlug& plug) {
  // Resolves the plug for writing and for querying alike; plug is assigned only once the node and
  // the attribute name are known.
  MSelectionList objects;
  MObject node;
  args.getObjects(objects);
  // The syntax already asks for exactly one object; this also covers an entry that gives no
  // dependency node.
  if (objects.length() != 1 || !objects.getDependNode(0, node)) return MStatus::kInvalidParameter;
  MString attribute;
  if (!args.getFlagArgument("-attribute", 0, attribute)) {
    MPxCommand::displayError("quilTestSet: -attribute is required");
    return MStatus::kInvalidParameter;
  }
  MStatus s;
  MFnDependencyNode fn(node, &s);
  // The status of the function set's constructor and that of the lookup share s, so the one check
  // below catches either failure.
  if (s) plug = fn.findPlug(attribute, true, &s);
  if (!s) {
    MPxCommand::displayError(MString("quilTestSet: no attribute ") + attribute);
    return s;
  }
  int index = 0;
  // Without -index the plug stays the attribute itself. The index is logical, so -ix 4 means
  // element [4] even when the array holds no other element.
  if (args.getFlagArgument("-index", 0, index)) plug = plug.elementByLogicalIndex(static_cast<unsigned int>(index));
  return MStatus::kSuccess;
}

// The two plugs a command names, in order.
MStatus twoPlugs(const MArgList& argList, const MSyntax& syntax, MPlug& first, MPlug& second) {
  MStatus s;
  MArgDatabase args(syntax, argList, &s);
  if (!s) return s;
  MSelectionList objects;
  args.getObjects(objects);
  // An entry that names a node without an attribute gives no plug, and that is the case reported
  // here.
  if (!objects.getPlug(0, first) || !objects.getPlug(1, second)) {
    MPxCommand::displayError("quilTestConnect: both objects must be plugs");
    return MStatus::kInvalidParameter;
  }
  return MStatus::kSuccess;
}
}  // namespace

void* SetValueCommand::creator() { return new SetValueCommand; }

MSyntax SetValueCommand::newSyntax() {
  MSyntax syntax;
  syntax.addFlag("-at", "-attribute", MSyntax::kString);
  syntax.addFlag("-ix", "-index", MSyntax::kLong);
  syntax.addFlag("-v", "-value", MSyntax::kDouble);
  syntax.enableQuery(true);
  // A query names the plug it reads.
  syntax.makeFlagQueryWithFullArgs("-attribute", false);
  syntax.makeFlagQueryWithFullArgs("-index", true);
  // With no object on the line the active selection is used, and the limits of 1 and 1 set next
  // apply to it as well.
  syntax.useSelectionAsDefault(true);
  syntax.setObjectType(MSyntax::kSelectionList, 1, 1);
  return syntax;
}

MStatus SetValueCommand::doIt(const MArgList& argList) {
  MStatus s;
  MArgDatabase args(syntax(), argList, &s);
  if (!s) return s;
  MPlug plug;
  s = targetPlug(args, plug);
  if (!s) return s;
  // Has to be stored before the early return below, because isUndoable answers from it once doIt
  // is over.
  query_ = args.isQuery();
  if (query_) {
    setResult(plug.asDouble());
    return MStatus::kSuccess;
  }
  double value = 0.0;
  if (!args.getFlagArgument("-value", 0, value)) {
    displayError("quilTestSet: -value is required");
    return MStatus::kInvalidParameter;
  }
  // This only queues the write. The value reaches the plug in redoIt, so first run and redo take
  // the same path.
  s = modifier_.newPlugValueDouble(plug, value);
  if (!s) {
    displayError(MString("quilTestSet: ") + plug.name() + " holds no number");
    return s;
  }
  return redoIt();
}

MStatus SetValueCommand::redoIt() { return modifier_.doIt(); }
MStatus SetValueCommand::undoIt() { return modifier_.undoIt(); }
bool SetValueCommand::isUndoable() const { return !query_; }

void* ConnectCommand::creator() { return new ConnectCommand; }

MSyntax ConnectCommand::newSyntax() {
  MSyntax syntax;
  syntax.addFlag("-d", "-disconnect");
  syntax.setObjectType(MSyntax::kSelectionList, 2, 2);
  return syntax;
}

MStatus ConnectCommand::doIt(const MArgList& argList) {
  MPlug source, dest;
  MStatus s = twoPlugs(argList, syntax(), source, dest);
  if (!s) return s;
  // A second parse of the same arguments, which twoPlugs has just shown to be valid, so its status
  // is not asked for.
  const bool disconnect = MArgDatabase(syntax(), argList).isFlagSet("-d");
  s = disconnect ? modifier_.disconnect(source, dest) : modifier_.connect(source, dest);
  if (s) s = redoIt();
  // Covers two failures at once: the modifier refusing to queue the change, and the queued change
  // failing when carried out.
  if (!s) {
    displayError(MString("quilTestConnect: cannot connect ") + source.name() + " to " + dest.name());
    return s;
  }
  setResult(dest.name());
  return MStatus::kSuccess;
}

MStatus ConnectCommand::redoIt() { return modifier_.doIt(); }
MStatus ConnectCommand::undoIt() { return modifier_.undoIt(); }
bool ConnectCommand::isUndoable() const { return true; }

void* RemoveElementCommand::creator() { return new RemoveElementCommand; }

MSyntax RemoveElementCommand::newSyntax() {
  MSyntax syntax;
  syntax.setObjectType(MSyntax::kSelectionList, 1, 1);
  return syntax;
}

MStatus RemoveElementCommand::doIt(const MArgList& argList) {
  MStatus s;
  MArgDatabase args(syntax(), argList, &s);
  if (!s) return s;
  MSelectionList objects;
  MPlug element;
  args.getObjects(objects);
  // The element test rejects a plug such as node.list, which names the whole array and not one
  // entry.
  if (!objects.getPlug(0, element) || !element.isElement()) {
    displayError("quilTestRemove: the object must be an element of an array plug");
    return MStatus::kInvalidParameter;
  }
  // The true asks the modifier to break the element's connections as part of the removal, so undo
  // brings back both the element and its connections.
  s = modifier_.removeMultiInstance(element, true);
  return s ? redoIt() : s;
}

MStatus RemoveElementCommand::redoIt() { return modifier_.doIt(); }
MStatus RemoveElementCommand::undoIt() { return modifier_.undoIt(); }
bool RemoveElementCommand::isUndoable() const { return true; }
