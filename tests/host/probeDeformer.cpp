/*
 * Defines a deformer that reports to the tests what the host does with it. The host's calls to the
 * constructor, the connection callbacks and the set callback are recorded in static fields, which
 * a test reads afterwards. Deforming is handed to a hook that the test installs. Since all this
 * state is static, it is shared by every probe node, and registering the type resets the hook and
 * the lists before new nodes are made. Setting up the attributes also tries two faulty calls and
 * keeps their statuses for a test to check.
 */
#include "tests/host/probeDeformer.h"

#include <maya/MFnData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNumericData.h>
#define MNoVersionString  // not a module: it exports no API level
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>
#include <quilhost/hostAccess.h>

const char* const ProbeDeformer::kTypeName = "probeDeformer";
MObject ProbeDeformer::probeMesh;
MObject ProbeDeformer::flag;
MObject ProbeDeformer::small;
MObject ProbeDeformer::whole;
MObject ProbeDeformer::ratio;
MObject ProbeDeformer::derived;
MObject ProbeDeformer::list;
MObject ProbeDeformer::plain;
MStatus ProbeDeformer::duplicateAddStatus;
MStatus ProbeDeformer::foreignAffectsStatus;
ProbeDeformer::DeformHook ProbeDeformer::onDeform;
std::vector<std::string> ProbeDeformer::made;
std::vector<std::string> ProbeDeformer::broken;
std::vector<std::pair<std::vector<int>, bool>> ProbeDeformer::setChanges;
ProbeDeformer::SelfView ProbeDeformer::inConstructor;
ProbeDeformer::SelfView ProbeDeformer::inPostConstructor;

// The name is copied into a std::string within this statement, before the temporary MString that
// owns the characters is gone.
ProbeDeformer::ProbeDeformer() { inConstructor = {thisMObject().isNull(), name().asChar()}; }

void ProbeDeformer::postConstructor() { inPostConstructor = {thisMObject().isNull(), name().asChar()}; }

// Returning kUnknownParameter tells the host that the node did not handle the connection itself,
// so the default handling goes on.
MStatus ProbeDeformer::connectionMade(const MPlug& plug, const MPlug&, bool) {
  made.push_back(plug.partialName().asChar());
  return MStatus::kUnknownParameter;
}

MStatus ProbeDeformer::connectionBroken(const MPlug& plug, const MPlug&, bool) {
  broken.push_back(plug.partialName().asChar());
  return MStatus::kUnknownParameter;
}

MStatus ProbeDeformer::deform(MDataBlock& block, MItGeometry& iter, const MMatrix&, unsigned int multiIndex) {
  // An empty hook leaves the points as they came in, so a test can evaluate the node without
  // installing one.
  return onDeform ? onDeform(*this, block, iter, multiIndex) : MStatus(MStatus::kSuccess);
}

void ProbeDeformer::setModifiedCallback(MSelectionList& changed, bool listAdded) {
  setChanges.emplace_back(quilhost::HostAccess::vertices(changed), listAdded);
}

// The host takes over the new node. It is not yet attached to its object at this point, which is
// why the constructor sees a null one.
void* ProbeDeformer::creator() { return new ProbeDeformer(); }

MStatus ProbeDeformer::initialize() {
  MFnTypedAttribute typed;
  MFnNumericAttribute numeric;
  probeMesh = typed.create("probeMesh", "pm", MFnData::kMesh);
  addAttribute(probeMesh);
  flag = numeric.create("flag", "fl", MFnNumericData::kBoolean, 1);
  addAttribute(flag);
  small = numeric.create("small", "sm", MFnNumericData::kShort, -3);
  addAttribute(small);
  whole = numeric.create("whole", "wh", MFnNumericData::kInt, 7);
  addAttribute(whole);
  ratio = numeric.create("ratio", "ra", MFnNumericData::kFloat, 0.25);
  addAttribute(ratio);
  derived = numeric.create("derived", "de", MFnNumericData::kFloat, 0);
  addAttribute(derived);
  list = numeric.create("list", "li", MFnNumericData::kInt, 0);
  // The function set works on the attribute it created last, so the array settings must come after
  // this create and before the next one.
  numeric.setArray(true);
  numeric.setUsesArrayDataBuilder(true);
  addAttribute(list);
  plain = numeric.create("plain", "pl", MFnNumericData::kInt, 0);
  numeric.setArray(true);
  addAttribute(plain);

  // Only the long name clashes with the earlier attribute; the short name is new. The status is
  // stored and not returned, so initialize still succeeds.
  MObject again = numeric.create("ratio", "r2", MFnNumericData::kFloat, 0);
  duplicateAddStatus = addAttribute(again);
  // This attribute is created but not added to the node, which makes the dependency below refer to
  // something the node does not have.
  MObject unregistered = numeric.create("unregistered", "ur", MFnNumericData::kFloat, 0);
  foreignAffectsStatus = attributeAffects(unregistered, outputGeom);

  attributeAffects(inputGeom, outputGeom);
  attributeAffects(probeMesh, outputGeom);
  // ratio reaches the output only by way of derived, so a change of it has to be passed on over
  // two steps.
  attributeAffects(ratio, derived);
  attributeAffects(derived, outputGeom);
  return MStatus::kSuccess;
}

bool registerProbe(quilhost::Session& session, std::string& error) {
  // A hook left from an earlier test may refer to locals that no longer exist, so it is dropped
  // before a node can run it.
  ProbeDeformer::onDeform = nullptr;
  ProbeDeformer::made.clear();
  ProbeDeformer::broken.clear();
  ProbeDeformer::setChanges.clear();
  MObject plugin = session.pluginObject("probe");
  MFnPlugin fn(plugin, "Velunder", "1.0", "Any");
  MStatus status = fn.registerNode(ProbeDeformer::kTypeName, ProbeDeformer::kTypeId, ProbeDeformer::creator,
                                   ProbeDeformer::initialize, MPxNode::kDeformerNode);
  // The error text is written only on failure; on success the caller's string keeps what it held.
  if (!status) error = status.errorString().asChar();
  return static_cast<bool>(status);
}
