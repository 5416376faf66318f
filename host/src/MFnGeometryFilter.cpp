/*
 * Answers queries about a deformer node: the shapes that enter and leave it, how shapes, group ids
 * and connections map to plug indices, its set and its envelope. Shape queries first turn the
 * attached object into a node record with deformerOf, then ask the quilhost_detail helpers; group
 * ids and the envelope are read through plugs found by name. An index lookup that fails returns 0
 * with kInvalidParameter, so the status is needed to tell index 0 from no match.
 */
#include <maya/MDagPath.h>
#include <maya/MFnGeometryFilter.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <quilhost/hostAccess.h>

#include <algorithm>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::Attribute;
using quilhost_detail::NodeRecord;
using quilhost_detail::report;

namespace {
// Gives null for a null object, for a node without user set, and for a node that is no geometry
// filter. The raw pointer does not keep the record alive; the object held by the function set has
// to.
NodeRecord* deformerOf(const MObject& object) {
  auto* rec = dynamic_cast<NodeRecord*>(HostAccess::impl(object).get());
  return rec && rec->user && object.hasFn(MFn::kGeometryFilt) ? rec : nullptr;
}

MObject objectOf(NodeRecord* rec) { return rec ? HostAccess::object(rec->shared_from_this()) : MObject(); }
}  // namespace

MFnGeometryFilter::MFnGeometryFilter() = default;
MFnGeometryFilter::MFnGeometryFilter(MObject& object, MStatus* ReturnStatus) {
  report(ReturnStatus, setObject(object));
}
MFnGeometryFilter::MFnGeometryFilter(const MObject& object, MStatus* ReturnStatus) {
  report(ReturnStatus, setObject(object));
}
MFnGeometryFilter::~MFnGeometryFilter() = default;
MFn::Type MFnGeometryFilter::type() const { return MFn::kGeometryFilt; }

MStatus MFnGeometryFilter::getInputGeometry(MObjectArray& objects) const {
  objects.clear();
  NodeRecord* rec = deformerOf(object());
  if (!rec) return MStatus::kInvalidParameter;
  // Element indices can be sparse, so the existing ones are listed rather than counting from 0. An
  // element without a shape is skipped: with elements 0, 1 and 3 and no shape on 1, objects has
  // two entries and objects[1] belongs to index 3.
  MPlug input = findPlug("input", true);
  MIntArray indices;
  input.getExistingArrayAttributeIndices(indices);
  for (unsigned int i = 0; i < indices.length(); ++i) {
    if (NodeRecord* shape = quilhost_detail::inputShape(rec, static_cast<unsigned int>(indices[i])))
      objects.append(objectOf(shape));
  }
  return MStatus::kSuccess;
}

MStatus MFnGeometryFilter::getOutputGeometry(MObjectArray& objects) const {
  objects.clear();
  NodeRecord* rec = deformerOf(object());
  if (!rec) return MStatus::kInvalidParameter;
  // Unlike the input side, an index without a shape still appends a null object, so entry i always
  // matches the i-th output index.
  for (unsigned int k : quilhost_detail::outputIndices(rec))
    objects.append(objectOf(quilhost_detail::outputShape(rec, k)));
  return MStatus::kSuccess;
}

MObject MFnGeometryFilter::inputShapeAtIndex(unsigned int index, MStatus* ReturnStatus) const {
  NodeRecord* shape = quilhost_detail::inputShape(deformerOf(object()), index);
  report(ReturnStatus, shape ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return objectOf(shape);
}

MObject MFnGeometryFilter::outputShapeAtIndex(unsigned int index, MStatus* ReturnStatus) const {
  NodeRecord* shape = quilhost_detail::outputShape(deformerOf(object()), index);
  report(ReturnStatus, shape ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return objectOf(shape);
}

unsigned int MFnGeometryFilter::indexForOutputShape(const MObject& shape, MStatus* ReturnStatus) const {
  NodeRecord* rec = deformerOf(object());
  // Compares as MObject, so a null shape argument is matched against whatever objectOf makes of
  // each output. The first match wins if a shape hangs on several outputs.
  for (unsigned int k : quilhost_detail::outputIndices(rec)) {
    if (objectOf(quilhost_detail::outputShape(rec, k)) == shape) {
      report(ReturnStatus, MStatus::kSuccess);
      return k;
    }
  }
  report(ReturnStatus, MStatus::kInvalidParameter);
  return 0;
}

MStatus MFnGeometryFilter::getPathAtIndex(unsigned int index, MDagPath& path) const {
  // The status of the shape lookup is not asked for; an index without a shape reaches getAPathTo
  // as a null object, and its status is what the caller sees.
  return MDagPath::getAPathTo(outputShapeAtIndex(index), path);
}

unsigned int MFnGeometryFilter::numOutputConnections(MStatus* ReturnStatus) const {
  NodeRecord* rec = deformerOf(object());
  report(ReturnStatus, rec ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return static_cast<unsigned int>(quilhost_detail::outputIndices(rec).size());
}

unsigned int MFnGeometryFilter::indexForOutputConnection(unsigned int connectionIndex, MStatus* ReturnStatus) const {
  // Maps a dense connection number to the sparse output index. With output indices 0, 2 and 5,
  // connection 1 gives 2, while connection 3 is out of range and gives 0 with kInvalidParameter.
  const auto indices = quilhost_detail::outputIndices(deformerOf(object()));
  report(ReturnStatus, connectionIndex < indices.size() ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return connectionIndex < indices.size() ? indices[connectionIndex] : 0u;
}

unsigned int MFnGeometryFilter::groupIdAtIndex(unsigned int index, MStatus* ReturnStatus) const {
  NodeRecord* rec = deformerOf(object());
  MPlug element = findPlug("input", true).elementByLogicalIndex(index);
  // Checked before the value is read, so an index that has no element reports an error instead of
  // passing off a value as its group id.
  const bool ok = rec && quilhost_detail::elementExists(element);
  report(ReturnStatus, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok ? static_cast<unsigned int>(element.child(1).asInt()) : 0u;
}

unsigned int MFnGeometryFilter::indexForGroupId(unsigned int groupId, MStatus* ReturnStatus) const {
  MPlug input = findPlug("input", true);
  MIntArray indices;
  input.getExistingArrayAttributeIndices(indices);
  for (unsigned int i = 0; i < indices.length(); ++i) {
    const auto k = static_cast<unsigned int>(indices[i]);
    // Child 1 of an input element holds the group id. If two elements carry the same id, the one
    // listed first is returned.
    if (static_cast<unsigned int>(input.elementByLogicalIndex(k).child(1).asInt()) == groupId) {
      report(ReturnStatus, MStatus::kSuccess);
      return k;
    }
  }
  report(ReturnStatus, MStatus::kInvalidParameter);
  return 0;
}

MObject MFnGeometryFilter::deformerSet(MStatus* ReturnStatus) const {
  NodeRecord* rec = deformerOf(object());
  report(ReturnStatus, rec ? MStatus::kSuccess : MStatus::kInvalidParameter);
  if (!rec) return MObject();
  // The set is made on first request and kept on the record, so later calls return the same
  // object. The record owns the set while the set refers back weakly (MFnSet locks it), which
  // avoids an ownership cycle.
  if (!rec->set) {
    rec->set = std::make_shared<quilhost_detail::DeformerSet>();
    rec->set->deformer = std::static_pointer_cast<NodeRecord>(rec->shared_from_this());
  }
  return HostAccess::object(rec->set);
}

float MFnGeometryFilter::envelope(MStatus* ReturnStatus) const {
  MStatus s;
  MPlug plug = findPlug("envelope", true, &s);
  // Without the plug the value is 0, which is also a valid envelope; only the status tells them
  // apart.
  const float value = s ? plug.asFloat() : 0.0f;
  report(ReturnStatus, s);
  return value;
}

MStatus MFnGeometryFilter::setEnvelope(float newEnv) {
  MStatus s;
  MPlug plug = findPlug("envelope", true, &s);
  return s ? plug.setFloat(newEnv) : s;
}

#if MAYA_API_VERSION >= 20220000
MObject MFnGeometryFilter::getComponentAtIndex(unsigned int index, MStatus* ReturnStatus) {
  NodeRecord* rec = deformerOf(object());
  report(ReturnStatus, rec ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // An input without a membership deforms every vertex: a null component.
  if (!rec || rec->membership.count(index) == 0) return MObject();
  // Each call builds a new component from the membership stored under this index.
  auto c = std::make_shared<quilhost_detail::ComponentData>();
  c->elements = rec->membership.at(index);
  return HostAccess::object(c);
}
#endif
