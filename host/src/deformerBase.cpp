// The deformer base classes: their attributes, added to every deformer type
// at registration, and the painted weights.
#include <maya/MFnData.h>
#include <maya/MFnNumericData.h>
#include <maya/MPxDeformerNode.h>
#if MAYA_API_VERSION >= 201600
#include <maya/MPxGeometryFilter.h>
#endif
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/laterTypes.h"
#include "host/src/hostState.h"

using quilhost::HostAccess;

using quilhost_detail::Attribute;

#if MAYA_API_VERSION >= 201600
// Names the class that owns the shared geometry attributes, so addDeformerAttributes is written
// once for both API ranges. From 201600 they belong to MPxGeometryFilter; weightList and weights
// stay on MPxDeformerNode in either case.
#define QUIL_GEOMETRY_BASE MPxGeometryFilter
MObject MPxGeometryFilter::input;
MObject MPxGeometryFilter::inputGeom;
MObject MPxGeometryFilter::groupId;
MObject MPxGeometryFilter::outputGeom;
MObject MPxGeometryFilter::envelope;
#else
#define QUIL_GEOMETRY_BASE MPxDeformerNode
MObject MPxDeformerNode::input;
MObject MPxDeformerNode::inputGeom;
MObject MPxDeformerNode::groupId;
MObject MPxDeformerNode::outputGeom;
MObject MPxDeformerNode::envelope;
#endif
MObject MPxDeformerNode::weightList;
MObject MPxDeformerNode::weights;

namespace {
std::shared_ptr<Attribute> numeric(const char* longName, const char* shortName, int type, double def) {
  auto a = std::make_shared<Attribute>();
  a->longName = longName;
  a->shortName = shortName;
  a->kind = Attribute::Kind::Numeric;
  a->numericType = type;
  a->defaultValue = def;
  return a;
}

std::shared_ptr<Attribute> mesh(const char* longName, const char* shortName) {
  auto a = std::make_shared<Attribute>();
  a->longName = longName;
  a->shortName = shortName;
  a->kind = Attribute::Kind::Typed;
  a->dataType = MFnData::kMesh;
  return a;
}

std::shared_ptr<Attribute> compound(const char* longName, const char* shortName,
                                    std::vector<std::shared_ptr<Attribute>> children) {
  auto a = std::make_shared<Attribute>();
  a->longName = longName;
  a->shortName = shortName;
  a->kind = Attribute::Kind::Compound;
  a->children = std::move(children);
  // The compound owns its children, and parent is a raw pointer back. MPxNode's belongsTo climbs
  // these links, so a child must not be used after its compound is gone.
  for (auto& c : a->children) c->parent = a.get();
  return a;
}

struct BaseAttributes {
  std::shared_ptr<Attribute> input, inputGeom, groupId, outputGeom, envelope, weightList, weights;
  BaseAttributes() {
    inputGeom = mesh("inputGeometry", "ig");
    inputGeom->storable = false;
    groupId = numeric("groupId", "gi", MFnNumericData::kInt, 0.0);
    input = compound("input", "ip", {inputGeom, groupId});
    input->array = true;
    input->storable = false;
    outputGeom = mesh("outputGeometry", "og");
    outputGeom->array = true;
    outputGeom->writable = false;
    outputGeom->storable = false;
    envelope = numeric("envelope", "en", MFnNumericData::kFloat, 1.0);
    envelope->keyable = true;
    // The default of 1 matches what weightValue returns for a point without a stored weight.
    weights = numeric("weights", "w", MFnNumericData::kFloat, 1.0);
    weights->array = true;
    // An array of compounds whose child is an array: the outer index selects the input geometry
    // and the inner index the point.
    weightList = compound("weightList", "wl", {weights});
    weightList->array = true;
  }
};

void addDeformerAttributes(quilhost_detail::NodeType& type) {
  static BaseAttributes base;
  QUIL_GEOMETRY_BASE::input = HostAccess::object(base.input);
  QUIL_GEOMETRY_BASE::inputGeom = HostAccess::object(base.inputGeom);
  QUIL_GEOMETRY_BASE::groupId = HostAccess::object(base.groupId);
  QUIL_GEOMETRY_BASE::outputGeom = HostAccess::object(base.outputGeom);
  QUIL_GEOMETRY_BASE::envelope = HostAccess::object(base.envelope);
  MPxDeformerNode::weightList = HostAccess::object(base.weightList);
  MPxDeformerNode::weights = HostAccess::object(base.weights);
  type.attributes.push_back(base.input);
  type.attributes.push_back(base.outputGeom);
  type.attributes.push_back(base.envelope);
  type.attributes.push_back(base.weightList);
  // As in the host, the envelope and the painted weights always affect the output.
  for (const Attribute* changed : {base.envelope.get(), base.weightList.get(), base.weights.get()}) {
    type.affects[changed].push_back(base.outputGeom.get());
  }
}

// Runs during static initialization and installs the hook, without which registerNode refuses a
// deformer type.
const bool installed = [] {
  quilhost_detail::hostState().addDeformerAttributes = &addDeformerAttributes;
  return true;
}();

}  // namespace

#if MAYA_API_VERSION >= 201600
MPxGeometryFilter::MPxGeometryFilter() = default;
MPxGeometryFilter::~MPxGeometryFilter() = default;
MPxNode::Type MPxGeometryFilter::type() const { return kGeometryFilter; }
MStatus MPxGeometryFilter::deform(MDataBlock&, MItGeometry&, const MMatrix&, unsigned int) {
  return MStatus::kUnknownParameter;
}
MObject& MPxGeometryFilter::accessoryAttribute() const {
  static MObject none;
  return none;
}
MStatus MPxGeometryFilter::accessoryNodeSetup(MDagModifier&) { return MStatus::kUnknownParameter; }
void MPxGeometryFilter::setModifiedCallback(MSelectionList&, bool) {}
#endif
#if MAYA_API_VERSION >= 20240000
MObject MPxGeometryFilter::thisMObject() const { return MPxNode::thisMObject(); }
// The stand-in host maps no indices: every geometry's mapper is empty, and says so.
const MIndexMapper& MPxGeometryFilter::indexMapper(unsigned int, MStatus* ReturnStatus) const {
  static const MIndexMapper none;
  if (ReturnStatus) *ReturnStatus = MStatus::kNotImplemented;
  return none;
}
MObject MPxGeometryFilter::getFixedSetupData(const MString&) { return MObject(); }
const MIndexMapper& MPxDeformerNode::indexMapper(unsigned int multiIndex, MStatus* ReturnStatus) const {
  return MPxGeometryFilter::indexMapper(multiIndex, ReturnStatus);
}
#endif
#if MAYA_API_VERSION < 201600
MStatus MPxDeformerNode::deform(MDataBlock&, MItGeometry&, const MMatrix&, unsigned int) {
  return MStatus::kUnknownParameter;
}
MObject& MPxDeformerNode::accessoryAttribute() const {
  static MObject none;
  return none;
}
MStatus MPxDeformerNode::accessoryNodeSetup(MDagModifier&) { return MStatus::kUnknownParameter; }
void MPxDeformerNode::setModifiedCallback(MSelectionList&, bool) {}
#endif

// Counts as a use of installed and does nothing at run time.
MPxDeformerNode::MPxDeformerNode() { (void)installed; }
MPxDeformerNode::~MPxDeformerNode() = default;
MPxNode::Type MPxDeformerNode::type() const { return kDeformerNode; }

float MPxDeformerNode::weightValue(MDataBlock& mblock, unsigned int multiIndex, unsigned int wtIndex) {
  // Nothing changes the painted weights during an evaluation: find this input's list once per data block.
  auto* w = static_cast<const quilhost_detail::ArrayValue*>(HostAccess::paintedWeights(mblock, multiIndex));
  if (!w) {
    // An input never painted is remembered as an empty list, in which every point weighs 1.
    static const quilhost_detail::ArrayValue unpainted;
    w = &unpainted;
    quilhost_detail::NodeRecord* node = HostAccess::record(mblock);
    auto* list = static_cast<const Attribute*>(HostAccess::impl(weightList).get());
    quilhost_detail::Value* v = node ? node->valueOf(list) : nullptr;
    if (v && v->array && v->array->has(multiIndex)) {
      const quilhost_detail::Value& element = v->array->values[multiIndex];
      if (!element.children.empty() && element.children[0].array) w = element.children[0].array.get();
    }
    HostAccess::rememberPaintedWeights(mblock, multiIndex, w);
  }
  // A point never painted weighs 1.
  return w->has(wtIndex) ? static_cast<float>(w->numbers[wtIndex]) : 1.0f;
}
