// The stored form of the correspondence: six array attributes that the host
// saves with the scene, and the moves between them and the cached lists.
#include <cmath>
#include <limits>

#include <maya/MArrayDataBuilder.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

#include "node/quilMorphDeformer.h"
#include "node/visitedBound.h"

namespace {

// Entry k of a list belongs to geometry index k. Elements are read where they
// exist below the bound; every other entry holds the no-data value, so that a
// gap or a short array never hands a point another point's data.
template <class List, class Stored, class Entry>
void readExisting(MPlug& plug, const MIntArray& indices, unsigned int bound, Entry noData, List& list,
                  MStatus& status) {
  list.setLength(bound);
  for (unsigned int k = 0; k < bound; ++k) list[k] = noData;
  for (unsigned int k = 0; k < indices.length(); ++k) {
    if (indices[k] < 0 || static_cast<unsigned int>(indices[k]) >= bound) continue;
    const auto i = static_cast<unsigned int>(indices[k]);
    Stored value{};
    // The value in the current evaluation context: every level reads it so, and later ones deprecate naming one.
    plug.elementByLogicalIndex(i, &status).getValue(value);
    list[i] = static_cast<Entry>(value);
  }
}

// One past the largest logical index the attribute holds.
unsigned int storedBound(const MIntArray& indices) {
  unsigned int bound = 0;
  for (unsigned int k = 0; k < indices.length(); ++k) {
    if (indices[k] >= 0 && static_cast<unsigned int>(indices[k]) >= bound)
      bound = static_cast<unsigned int>(indices[k]) + 1;
  }
  return bound;
}

void loadPoints(const MObject& node, const MObject& attribute, const char* line, MIntArray& list, MStatus& status) {
  MPlug plug(node, attribute);
  if (plug.numElements() == 0 || list.length() != 0) return;
  MGlobal::displayInfo(line);
  MIntArray indices;
  plug.getExistingArrayAttributeIndices(indices);
  readExisting<MIntArray, int>(plug, indices, storedBound(indices), -1, list, status);  // -1: no vertex, kept
}

void loadWeights(const MObject& node, const MObject& attribute, MItGeometry& iter, int& visited, MDoubleArray& list,
                 MStatus& status) {
  MPlug plug(node, attribute);
  if (plug.numElements() == 0 || list.length() != 0) return;
  MGlobal::displayInfo("Reading Lengths..");
  if (visited < 0) visited = static_cast<int>(visitedBound(iter));
  // NaN: missing, the point keeps its position.
  MIntArray indices;
  plug.getExistingArrayAttributeIndices(indices);
  readExisting<MDoubleArray, float>(plug, indices, static_cast<unsigned int>(visited),
                                    std::numeric_limits<double>::quiet_NaN(), list, status);
}

// Writes one element: move the handle to position i, take its builder, add
// logical element i, set the value, set the builder back.
template <class T>
void storeElement(MArrayDataHandle& handle, unsigned int i, T value, MArrayDataBuilder& builder, MDataHandle& element) {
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
  int visited = -1;  // found once, by the first weight list that is read
  loadWeights(node, weightsA, iter, visited, cachedWeightsA, status);
  loadWeights(node, weightsB, iter, visited, cachedWeightsB, status);
  loadWeights(node, weightsC, iter, visited, cachedWeightsC, status);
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
