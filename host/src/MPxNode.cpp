/*
 * Supplies the defaults a node gets when it overrides nothing, the lookups that go through its
 * host record, and the static calls that build up a node type. The default hooks decline the
 * request or accept it without acting. Name, type and own object come from record_, so they are
 * empty until the host has attached it. addAttribute and attributeAffects write to the type in
 * hostState().initializing and are refused when there is none; an attribute has to be added before
 * a relation can name it.
 */
#include <maya/MPxNode.h>
#include <maya/MStringArray.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/laterTypes.h"
#include "host/src/hostState.h"

using quilhost::HostAccess;

using quilhost_detail::Attribute;
using quilhost_detail::hostState;

MObject MPxNode::message;
MObject MPxNode::isHistoricallyInteresting;
MObject MPxNode::caching;
MObject MPxNode::state;
MObject MPxNode::frozen;

// The host attaches the node to its record once the creator has made it.
MPxNode::MPxNode() = default;
MPxNode::~MPxNode() = default;

void MPxNode::postConstructor() {}
// kUnknownParameter tells Maya that the node does not compute this plug, so an override returns it
// for the plugs it does not handle.
MStatus MPxNode::compute(const MPlug&, MDataBlock&) { return MStatus::kUnknownParameter; }
bool MPxNode::getInternalValue(const MPlug&, MDataHandle&) { return false; }
bool MPxNode::setInternalValue(const MPlug&, const MDataHandle&) { return false; }
#if MAYA_API_VERSION >= 20240000
int MPxNode::internalArrayCount(const MPlug&) const { return -1; }
#endif
void MPxNode::copyInternalData(MPxNode*) {}
// kUnknownParameter leaves the decision to the host's own connection rules. The bool is not
// written, so it carries no answer.
MStatus MPxNode::legalConnection(const MPlug&, const MPlug&, bool, bool&) const { return MStatus::kUnknownParameter; }
MStatus MPxNode::legalDisconnection(const MPlug&, const MPlug&, bool, bool&) const {
  return MStatus::kUnknownParameter;
}
MStatus MPxNode::setDependentsDirty(const MPlug&, MPlugArray&) { return MStatus::kSuccess; }
#if MAYA_API_VERSION >= 201600
MStatus MPxNode::preEvaluation(const MDGContext&, const MEvaluationNode&) { return MStatus::kSuccess; }
MStatus MPxNode::postEvaluation(const MDGContext&, const MEvaluationNode&, PostEvaluationType) {
  return MStatus::kSuccess;
}
// A node type has to override this to let its instances be evaluated in parallel with each other.
MPxNode::SchedulingType MPxNode::schedulingType() const { return kSerialize; }
#endif
#if MAYA_API_VERSION >= 20240000
void MPxNode::getCacheSetup(const MEvaluationNode&, MNodeCacheDisablingInfo&, MNodeCacheSetupInfo&,
                            MObjectArray&) const {}
void MPxNode::configCache(const MEvaluationNode&, MCacheSchema&) const {}
// With no knowledge of how the node uses time, a changed input range invalidates the same range of
// output.
MTimeRange MPxNode::transformInvalidationRange(const MPlug&, const MTimeRange& input) const { return input; }
#endif
MStatus MPxNode::connectionMade(const MPlug&, const MPlug&, bool) { return MStatus::kUnknownParameter; }
MStatus MPxNode::connectionBroken(const MPlug&, const MPlug&, bool) { return MStatus::kUnknownParameter; }
#if MAYA_API_VERSION >= 20240000
MStatus MPxNode::dependsOn(const MPlug&, const MPlug&, bool&) const { return MStatus::kUnknownParameter; }
#endif
bool MPxNode::isPassiveOutput(const MPlug&) const { return false; }
MStatus MPxNode::shouldSave(const MPlug&, bool&) { return MStatus::kUnknownParameter; }
MPlug MPxNode::passThroughToOne(const MPlug&) const { return MPlug(); }
bool MPxNode::passThroughToMany(const MPlug&, MPlugArray&) const { return false; }
MPxNode::Type MPxNode::type() const { return kDependNode; }
bool MPxNode::isAbstractClass() const { return false; }
#if MAYA_API_VERSION >= 20240000
bool MPxNode::isTrackingTopology() const { return false; }
#endif
MStringArray MPxNode::getFilesToArchive(bool, bool, bool) const { return MStringArray(); }
void MPxNode::getExternalContent(MExternalContentInfoTable&) const {}
void MPxNode::setExternalContent(const MExternalContentLocationTable&) {}
// record_ is null while the constructor runs, so it is checked before the type; a default id comes
// back until the node is attached.
MTypeId MPxNode::typeId() const { return record_ && record_->type ? MTypeId(record_->type->id) : MTypeId(); }
MString MPxNode::typeName() const {
  return record_ && record_->type ? MString(record_->type->name.c_str()) : MString();
}
MString MPxNode::name() const { return record_ ? MString(record_->name.c_str()) : MString(); }
// Yields a null object inside the constructor, so work that needs the node's own object belongs in
// postConstructor.
MObject MPxNode::thisMObject() const { return record_ ? HostAccess::object(record_->shared_from_this()) : MObject(); }
MStatus MPxNode::setExistWithoutInConnections(bool) { return MStatus::kSuccess; }
bool MPxNode::existWithoutInConnections(MStatus* ReturnStatus) const {
  if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
  // The setter ignores its argument, so the answer stays true even after a call with false.
  return true;
}
MStatus MPxNode::setExistWithoutOutConnections(bool) { return MStatus::kSuccess; }
bool MPxNode::existWithoutOutConnections(MStatus* ReturnStatus) const {
  if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
  return true;
}
#if MAYA_API_VERSION >= 20240000
MDataBlock MPxNode::forceCache() { return HostAccess::dataBlock(record_); }
MDataBlock MPxNode::forceCache(const MDGContext&) { return HostAccess::dataBlock(record_); }
#else
MDataBlock MPxNode::forceCache(MDGContext&) { return HostAccess::dataBlock(record_); }
#endif
void MPxNode::setMPSafe(bool) {}
MStatus MPxNode::setDoNotWrite(bool flag) {
  doNotWrite_ = flag;
  return MStatus::kSuccess;
}
bool MPxNode::doNotWrite(MStatus* ReturnStatus) const {
  if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
  return doNotWrite_;
}
bool MPxNode::getInternalValueInContext(const MPlug&, MDataHandle&, MDGContext&) { return false; }
bool MPxNode::setInternalValueInContext(const MPlug&, const MDataHandle&, MDGContext&) { return false; }
int MPxNode::internalArrayCount(const MPlug&, const MDGContext&) const { return -1; }

namespace {
const Attribute* attributeOf(const MObject& object) {
  if (!object.hasFn(MFn::kAttribute)) return nullptr;
  return static_cast<const Attribute*>(HostAccess::impl(object).get());
}

bool belongsTo(const quilhost_detail::NodeType& type, const Attribute* a) {
  while (a && a->parent) a = a->parent;
  // Here a is the outermost parent, which is what the type is asked for. A child x of compound c
  // is accepted when c was added, though x itself was not. A null attribute gives false.
  return a && type.indexOf(a) >= 0;
}
}  // namespace

MStatus MPxNode::addAttribute(const MObject& attr) {
  quilhost_detail::NodeType* type = hostState().initializing;
  const Attribute* a = attributeOf(attr);
  if (!type || !a) return MStatus::kInvalidParameter;
  // Both names are looked up before adding, so a clash on either one is refused and the type stays
  // unchanged.
  if (type->find(a->longName) || type->find(a->shortName)) return MStatus::kInvalidParameter;
  // The type shares ownership, so the attribute outlives the caller's handle; the raw pointers
  // stored in affects depend on that.
  type->attributes.push_back(std::static_pointer_cast<Attribute>(HostAccess::impl(attr)));
  return MStatus::kSuccess;
}

MStatus MPxNode::attributeAffects(const MObject& whenChanges, const MObject& isAffected) {
  quilhost_detail::NodeType* type = hostState().initializing;
  const Attribute* a = attributeOf(whenChanges);
  const Attribute* b = attributeOf(isAffected);
  if (!type || !a || !b || !belongsTo(*type, a) || !belongsTo(*type, b)) return MStatus::kInvalidParameter;
  // The outputs collect in one list under the attribute that changes, in the order of the calls.
  type->affects[a].push_back(b);
  return MStatus::kSuccess;
}

#if MAYA_API_VERSION >= 20240000
// The stand-in host keeps no topology apart from the rest of the data.
MStatus MPxNode::attributeAffects(const MObject& whenChanges, const MObject& isAffected, bool) {
  // The flag is dropped, so a relation limited to topology is recorded like a full one.
  return attributeAffects(whenChanges, isAffected);
}
#endif
