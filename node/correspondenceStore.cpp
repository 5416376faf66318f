// The stored form of the correspondence: six array attributes that the host
// saves with the scene, and the moves between them and the cached lists.
#include <cmath>
#include <limits>
#include <vector>

#include <maya/MArrayDataBuilder.h>
#include <maya/MDGContext.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

#include "quilMorphDeformer.h"

namespace {

// Logical indices at which the attribute holds an element; a gap or a short
// array must not hand a point another point's data.
std::vector<bool> existingElements(MPlug& plug) {
  MIntArray indices;
  plug.getExistingArrayAttributeIndices(indices);
  std::vector<bool> present;
  for (unsigned int k = 0; k < indices.length(); ++k) {
    if (indices[k] < 0) continue;
    const auto i = static_cast<size_t>(indices[k]);
    if (i >= present.size()) present.resize(i + 1, false);
    present[i] = true;
  }
  return present;
}

bool has(const std::vector<bool>& present, unsigned int i) { return i < present.size() && present[i]; }

void loadPoints(const MObject& node, const MObject& attribute, const char* line, MIntArray& list, MStatus& status) {
  MPlug plug(node, attribute);
  if (plug.numElements() == 0 || list.length() != 0) return;
  MGlobal::displayInfo(line);
  const std::vector<bool> present = existingElements(plug);
  for (unsigned int i = 0; i < plug.numElements(); ++i) {
    int value = -1;  // no vertex: the point keeps its position
    if (has(present, i)) plug.elementByLogicalIndex(i, &status).getValue(value, MDGContext::fsNormal);
    list.append(value);
  }
}

void loadWeights(const MObject& node, const MObject& attribute, MItGeometry& iter, MDoubleArray& list,
                 MStatus& status) {
  MPlug plug(node, attribute);
  if (plug.numElements() == 0 || list.length() != 0) return;
  MGlobal::displayInfo("Reading Lengths..");
  const std::vector<bool> present = existingElements(plug);
  for (int i = 0; i < iter.count(); ++i) {
    double value = std::numeric_limits<double>::quiet_NaN();  // missing: the point keeps its position
    if (has(present, static_cast<unsigned int>(i))) {
      float stored = 0.0f;
      plug.elementByLogicalIndex(static_cast<unsigned int>(i), &status).getValue(stored, MDGContext::fsNormal);
      value = static_cast<double>(stored);
    }
    list.append(value);
  }
}

// Writes one element: move the handle to position i, take its builder, add
// logical element i, set the value, set the builder back.
template <class T>
void storeElement(MArrayDataHandle& handle, unsigned int i, T value, MArrayDataBuilder& builder,
                  MDataHandle& element) {
  handle.jumpToArrayElement(i);
  builder = handle.builder();
  element = builder.addElement(i);
  element.set(value);
  handle.set(builder);
}

}  // namespace

void quilMorphDeformer::loadStoredCorrespondences(const MObject& node, MItGeometry& iter, MStatus& status) {
  loadPoints(node, pointsA, "Reading pointsA..", cachedPointsA, status);
  loadPoints(node, pointsB, "Reading pointsB..", cachedPointsB, status);
  loadPoints(node, pointsC, "Reading pointsC..", cachedPointsC, status);
  loadWeights(node, weightsA, iter, cachedWeightsA, status);
  loadWeights(node, weightsB, iter, cachedWeightsB, status);
  loadWeights(node, weightsC, iter, cachedWeightsC, status);
}

void quilMorphDeformer::storeCorrespondence(const quil::Correspondence& correspondence, int currentIndex,
                                            MArrayDataHandle& pointsAHandle, MArrayDataHandle& pointsBHandle,
                                            MArrayDataHandle& pointsCHandle, MArrayDataHandle& weightsAHandle,
                                            MArrayDataHandle& weightsBHandle, MArrayDataHandle& weightsCHandle) {
  const auto i = static_cast<unsigned int>(currentIndex);
  // One builder and one element handle serve all six writes: made from pointsA's, reassigned for the others.
  pointsAHandle.jumpToArrayElement(i);
  MArrayDataBuilder builder = pointsAHandle.builder();
  MDataHandle element = builder.addElement(i);
  element.set(static_cast<int>(correspondence.a));
  pointsAHandle.set(builder);
  storeElement(pointsBHandle, i, static_cast<int>(correspondence.b), builder, element);
  storeElement(pointsCHandle, i, static_cast<int>(correspondence.c), builder, element);
  storeElement(weightsAHandle, i, correspondence.wa, builder, element);
  storeElement(weightsBHandle, i, correspondence.wb, builder, element);
  storeElement(weightsCHandle, i, correspondence.wc, builder, element);
}
