/*
 * Attaches function sets to objects and answers questions about a node from its record and its
 * type. setObject takes only an object that supports the function set's own type and otherwise
 * drops the one held. The node queries then go through recordOf, which also wants a user node, so
 * an object that was accepted can still give kInvalidParameter later. Plugs are made on request
 * from the record and an attribute.
 */
#include <maya/MFnBase.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::Attribute;
using quilhost_detail::NodeRecord;
using quilhost_detail::report;

namespace {
// Gives null for objects that are not nodes and for records whose user node is gone, so the
// callers need only one check.
NodeRecord* recordOf(const MObject& object) {
  auto* rec = dynamic_cast<NodeRecord*>(HostAccess::impl(object).get());
  return rec && rec->user ? rec : nullptr;
}

bool ownAttribute(const NodeRecord* rec, const Attribute* a) {
  if (!a) return false;
  // The type is asked about the parent of a child attribute, so a child belongs to the node when
  // its parent does.
  const Attribute* top = a->parent ? a->parent : a;
  return rec->type->indexOf(top) >= 0;
}
}  // namespace

MFnBase::MFnBase() = default;
MFnBase::~MFnBase() = default;
MFn::Type MFnBase::type() const { return MFn::kBase; }
bool MFnBase::hasObj(MFn::Type t) const { return object_.hasFn(t); }
// Asks whether the given object would suit this function set; the object held plays no part.
bool MFnBase::hasObj(const MObject& object) const { return object.hasFn(type()); }
MObject MFnBase::object(MStatus* ReturnStatus) const {
  report(ReturnStatus, object_.isNull() ? MStatus::kFailure : MStatus::kSuccess);
  return object_;
}
// The cast picks the const overload. Without it this function would call itself without end.
MStatus MFnBase::setObject(MObject& object) { return setObject(static_cast<const MObject&>(object)); }
MStatus MFnBase::setObject(const MObject& object) {
  // type() is virtual, so each function set filters for its own kind with this one check.
  if (!object.hasFn(type())) {
    object_ = MObject();
    return MStatus::kInvalidParameter;
  }
  object_ = object;
  return MStatus::kSuccess;
}

MFnDependencyNode::MFnDependencyNode() = default;
MFnDependencyNode::MFnDependencyNode(MObject& object, MStatus* ReturnStatus) {
  // Called in this constructor's body, where type() already gives kDependencyNode; in the
  // constructor of MFnBase it would still give kBase.
  report(ReturnStatus, setObject(object));
}
MFnDependencyNode::MFnDependencyNode(const MObject& object, MStatus* ReturnStatus) {
  report(ReturnStatus, setObject(object));
}
MFnDependencyNode::~MFnDependencyNode() = default;
MFn::Type MFnDependencyNode::type() const { return MFn::kDependencyNode; }

MString MFnDependencyNode::typeName(MStatus* ReturnStatus) const {
  NodeRecord* rec = recordOf(object());
  report(ReturnStatus, rec ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return rec ? MString(rec->type->name.c_str()) : MString();
}

MString MFnDependencyNode::name(MStatus* ReturnStatus) const {
  NodeRecord* rec = recordOf(object());
  report(ReturnStatus, rec ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return rec ? MString(rec->name.c_str()) : MString();
}

MPlug MFnDependencyNode::findPlug(const MString& attrName, bool, MStatus* ReturnStatus) const {
  NodeRecord* rec = recordOf(object());
  const Attribute* a = rec ? rec->type->find(attrName.asChar()) : nullptr;
  report(ReturnStatus, a ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // The two -1 values mean no element index, so for an array attribute the plug is the array
  // itself. The unnamed bool has no effect on the result.
  return a ? HostAccess::plug(rec, a, -1, -1) : MPlug();
}

MPlug MFnDependencyNode::findPlug(const MObject& attr, bool, MStatus* ReturnStatus) const {
  NodeRecord* rec = recordOf(object());
  auto* a = dynamic_cast<const Attribute*>(HostAccess::impl(attr).get());
  // An attribute object can come from another node type, so it must be shown to belong to this one
  // before a plug is made of it. A lookup by name needs no such test, as it searches the node's
  // own type.
  const bool ok = rec && ownAttribute(rec, a);
  report(ReturnStatus, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok ? HostAccess::plug(rec, a, -1, -1) : MPlug();
}

MPlug MFnDependencyNode::findPlug(const MString& attrName, MStatus* ReturnStatus) const {
  return findPlug(attrName, false, ReturnStatus);
}
MPlug MFnDependencyNode::findPlug(const MObject& attr, MStatus* ReturnStatus) const {
  return findPlug(attr, false, ReturnStatus);
}

// Lists this node's own ends of its connections, not the plugs at the far side.
MStatus MFnDependencyNode::getConnections(MPlugArray& array) const {
  array.clear();
  NodeRecord* rec = recordOf(object());
  if (!rec) return MStatus::kInvalidParameter;
  for (const auto& c : quilhost_detail::hostState().connections) {
    // Both ends are looked at, since a node can be connected to itself and then adds two plugs.
    for (const MPlug* p : {&c.source, &c.dest}) {
      if (HostAccess::plugNode(*p) != rec) continue;
      bool seen = false;
      // A plug that feeds three others appears in three connections but is listed once.
      for (unsigned int i = 0; i < array.length(); ++i) seen = seen || array[i] == *p;
      if (!seen) array.append(*p);
    }
  }
  return MStatus::kSuccess;
}

bool MFnDependencyNode::hasAttribute(const MString& name, MStatus* ReturnStatus) const {
  NodeRecord* rec = recordOf(object());
  report(ReturnStatus, rec ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // A missing attribute is a plain false with success, whereas attribute and findPlug report
  // kInvalidParameter for it.
  return rec && rec->type->find(name.asChar()) != nullptr;
}

MObject MFnDependencyNode::attribute(const MString& attrName, MStatus* ReturnStatus) const {
  NodeRecord* rec = recordOf(object());
  const Attribute* a = rec ? rec->type->find(attrName.asChar()) : nullptr;
  report(ReturnStatus, a ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // The object refers to the type's own attribute and is no copy, so changing it through a
  // function set changes it for the type. The const_cast is needed to get a non-const shared
  // pointer.
  return a ? HostAccess::object(const_cast<Attribute*>(a)->shared_from_this()) : MObject();
}

MPxNode* MFnDependencyNode::userNode(MStatus* ReturnStatus) const {
  NodeRecord* rec = recordOf(object());
  report(ReturnStatus, rec ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // The pointer is never null when the status is success, because recordOf rejects a record
  // without a user node.
  return rec ? rec->user : nullptr;
}
