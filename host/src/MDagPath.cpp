/*
 * Models a path by the node it ends at and nothing more; the names and types are worked out from
 * that node's record on request. Each query on the node goes through shapeOf again, so a path that
 * was good when it was made can turn invalid later, when the record no longer has a user node or a
 * transform name. The getters then return null, empty or invalid values.
 */
#include <maya/MDagPath.h>
#include <maya/MString.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::NodeRecord;
using quilhost_detail::report;

namespace {
// A live node in the DAG: a shape, which always has a transform.
NodeRecord* shapeOf(const MObject& node) {
  auto* rec = dynamic_cast<NodeRecord*>(HostAccess::impl(node).get());
  return rec && rec->user && !rec->transform.empty() ? rec : nullptr;
}
}  // namespace

MDagPath::MDagPath() = default;
MDagPath::MDagPath(const MDagPath& src) = default;
MDagPath::~MDagPath() = default;
MDagPath& MDagPath::operator=(const MDagPath& src) = default;
bool MDagPath::operator==(const MDagPath& src) const { return node_ == src.node_; }

// On failure path keeps whatever it held before.
MStatus MDagPath::getAPathTo(const MObject& node, MDagPath& path) {
  if (!shapeOf(node)) return MStatus::kInvalidParameter;
  path.node_ = node;
  return MStatus::kSuccess;
}

MObject MDagPath::node(MStatus* ReturnStatus) const {
  const bool ok = shapeOf(node_) != nullptr;
  report(ReturnStatus, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok ? node_ : MObject();
}

MObject MDagPath::transform(MStatus* ReturnStatus) const {
  // The stand-in's transforms are names only: there is no object to give.
  report(ReturnStatus, MStatus::kNotImplemented);
  return MObject();
}

MString MDagPath::fullPathName(MStatus* ReturnStatus) const {
  NodeRecord* rec = shapeOf(node_);
  report(ReturnStatus, rec ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // The path has exactly two levels: a shape "s" with transform "t" gives "|t|s", where
  // partialPathName gives just "s".
  return rec ? MString(("|" + rec->transform + "|" + rec->name).c_str()) : MString();
}

MString MDagPath::partialPathName(MStatus* ReturnStatus) const {
  NodeRecord* rec = shapeOf(node_);
  report(ReturnStatus, rec ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return rec ? MString(rec->name.c_str()) : MString();
}

// An invalid path is an answer here and not an error, so the status is success in both cases.
bool MDagPath::isValid(MStatus* ReturnStatus) const {
  report(ReturnStatus, MStatus::kSuccess);
  return shapeOf(node_) != nullptr;
}

MFn::Type MDagPath::apiType(MStatus* ReturnStatus) const {
  const bool ok = shapeOf(node_) != nullptr;
  report(ReturnStatus, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok ? node_.apiType() : MFn::kInvalid;
}

bool MDagPath::hasFn(MFn::Type type, MStatus* ReturnStatus) const {
  const bool ok = shapeOf(node_) != nullptr;
  report(ReturnStatus, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok && node_.hasFn(type);
}

// The path already ends at its shape, so there is nothing to extend and the call only checks that
// the shape is still there.
MStatus MDagPath::extendToShape() { return shapeOf(node_) ? MStatus::kSuccess : MStatus::kFailure; }

MStatus MDagPath::extendToShapeDirectlyBelow(unsigned int index) {
  // The one shape counts as index 0; a higher index fails.
  return shapeOf(node_) && index == 0 ? MStatus::kSuccess : MStatus::kFailure;
}

MStatus MDagPath::numberOfShapesDirectlyBelow(unsigned int& count) const {
  // A path that ends at a shape has nothing below it.
  count = 0;
  return shapeOf(node_) ? MStatus::kSuccess : MStatus::kInvalidParameter;
}
