/*
 * Declares the node's attributes to the host and keeps the six parallel lists that hold one
 * binding per geometry index. The host runs the setup once, when the node type is registered, and
 * the static attribute handles filled there serve every node. During a first build the lists are
 * filled so that entry i belongs to geometry index i. They are emptied together, because an empty
 * cachedPointsA is what makes an evaluation search again.
 */
#include "node/quilMorphDeformer.h"

#include <iostream>
#include <limits>
#include <new>

#include <maya/MFnData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>

// Class-wide data, constructed in this order when the module loads.
MTypeId quilMorphDeformer::id(826);
MString quilMorphDeformer::typeName("quilMorph");
MObject quilMorphDeformer::inMesh;
MObject quilMorphDeformer::preMesh;
MObject quilMorphDeformer::pointsA;
MObject quilMorphDeformer::pointsB;
MObject quilMorphDeformer::pointsC;
MObject quilMorphDeformer::weightsA;
MObject quilMorphDeformer::weightsB;
MObject quilMorphDeformer::weightsC;
MObject quilMorphDeformer::absolute;
MObject quilMorphDeformer::sameTopo;

// currentIndex and currentWeight get no value here; movePoints sets both before it reads them.
quilMorphDeformer::quilMorphDeformer() : currentPoint(0.0, 0.0, 0.0, 1.0) {}

quilMorphDeformer::~quilMorphDeformer() = default;

MStatus quilMorphDeformer::connectionMade(const MPlug&, const MPlug&, bool) { return MStatus::kUnknownParameter; }

void quilMorphDeformer::setModifiedCallback(MSelectionList&, bool) { std::cout << "hallo" << std::endl; }

// A failed allocation of the node gives the host a null pointer instead of an exception.
void* quilMorphDeformer::creator() { return new (std::nothrow) quilMorphDeformer(); }

MStatus quilMorphDeformer::initialize() {
  MFnTypedAttribute typedAttr;
  MFnNumericAttribute numericAttr;

  // The function set works on the attribute it created last, so the setters must come before the
  // next create call.
  inMesh = typedAttr.create("inMesh", "im", MFnData::kMesh, MObject::kNullObj);
  typedAttr.setStorable(true);
  typedAttr.setWritable(true);
  typedAttr.setHidden(false);
  addAttribute(inMesh);

  preMesh = typedAttr.create("preMesh", "sm", MFnData::kMesh, MObject::kNullObj);
  typedAttr.setStorable(true);
  typedAttr.setWritable(true);
  typedAttr.setHidden(false);
  addAttribute(preMesh);

  // Vertex indices are 32-bit: a 16-bit index would corrupt the binding of
  // any target above 32767 vertices.
  const struct {
    MObject* handle;
    const char* longName;
    const char* shortName;
    MFnNumericData::Type type;
  } arrays[] = {
      {&pointsA, "pointsA", "pa", MFnNumericData::kInt},     {&pointsB, "pointsB", "pb", MFnNumericData::kInt},
      {&pointsC, "pointsC", "pc", MFnNumericData::kInt},     {&weightsA, "weightsA", "ln", MFnNumericData::kFloat},
      {&weightsB, "weightsB", "wa", MFnNumericData::kFloat}, {&weightsC, "weightsC", "wb", MFnNumericData::kFloat},
  };
  // Short names do not follow the long ones: "wa" is weightsB, "wb" is weightsC and "wc" is
  // absolute further down. They must stay unique within the node.
  for (const auto& a : arrays) {
    *a.handle = numericAttr.create(a.longName, a.shortName, a.type, 0);
    numericAttr.setArray(true);
    numericAttr.setStorable(true);
    // Lets an array data builder add elements to the stored array.
    numericAttr.setUsesArrayDataBuilder(true);
    addAttribute(*a.handle);
  }

  absolute = numericAttr.create("absolute", "wc", MFnNumericData::kBoolean, false);
  numericAttr.setStorable(true);
  numericAttr.setKeyable(true);
  addAttribute(absolute);

  sameTopo = numericAttr.create("sameTopo", "pp", MFnNumericData::kBoolean, false);
  numericAttr.setStorable(true);
  numericAttr.setKeyable(true);
  addAttribute(sameTopo);

  // Both attributes of a pair must have been added before this call. A change to the first then
  // marks outputGeom for evaluation.
  attributeAffects(MPxDeformerNode::inputGeom, MPxDeformerNode::outputGeom);
  attributeAffects(inMesh, MPxDeformerNode::outputGeom);
  attributeAffects(preMesh, MPxDeformerNode::outputGeom);
  attributeAffects(absolute, MPxDeformerNode::outputGeom);
  attributeAffects(sameTopo, MPxDeformerNode::outputGeom);

  // The command spells out the node type name, so it must change together with typeName.
  MGlobal::executeCommand("makePaintable -attrType multiFloat -sm deformer quilMorph weights;", false, false);
  return MStatus::kSuccess;
}

// Extends all six lists by one, which keeps their lengths equal. A NaN weight stays NaN when
// widened to double, so blendSourceOf still recognises it.
void quilMorphDeformer::appendCorrespondence(const quil::Correspondence& correspondence) {
  cachedWeightsA.append(static_cast<double>(correspondence.wa));
  cachedWeightsB.append(static_cast<double>(correspondence.wb));
  cachedWeightsC.append(static_cast<double>(correspondence.wc));
  cachedPointsA.append(correspondence.a);
  cachedPointsB.append(correspondence.b);
  cachedPointsC.append(correspondence.c);
}

// With three entries held, index 5 first gets no-data entries at 3 and 4 and then lands at 5,
// leaving six entries. Index 2 would be overwritten in place.
void quilMorphDeformer::placeCorrespondence(unsigned int geometryIndex, const quil::Correspondence& correspondence) {
  // The length of cachedPointsA stands for all six lists, so they must never differ in length
  // here.
  if (geometryIndex < cachedPointsA.length()) {
    // The host visits in ascending order; an index met again takes its new binding in place.
    cachedWeightsA[geometryIndex] = static_cast<double>(correspondence.wa);
    cachedWeightsB[geometryIndex] = static_cast<double>(correspondence.wb);
    cachedWeightsC[geometryIndex] = static_cast<double>(correspondence.wc);
    cachedPointsA[geometryIndex] = correspondence.a;
    cachedPointsB[geometryIndex] = correspondence.b;
    cachedPointsC[geometryIndex] = correspondence.c;
    return;
  }
  while (cachedPointsA.length() < geometryIndex) appendCorrespondence(quil::Correspondence{});
  appendCorrespondence(correspondence);
}

// inPoints and uvDistances are left alone. prePoints is emptied too, so a caller that goes on to
// blend must read it again first.
void quilMorphDeformer::clearCorrespondences() {
  cachedPointsA.clear();
  cachedPointsB.clear();
  cachedPointsC.clear();
  prePoints.clear();
  cachedWeightsA.clear();
  cachedWeightsB.clear();
  cachedWeightsC.clear();
}
