#pragma once
#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MItGeometry.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>
#include <maya/MPxDeformerNode.h>
#include <maya/MSelectionList.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include "search/correspondence.h"

class ProgressDisplay;
struct BlendSource;

/// The quilMorph deformer: binds each point of the deformed mesh once to a
/// triangle of inMesh vertices in UV space, stores the binding in six array
/// attributes, and from then on blends each point toward inMesh (absolute) or
/// by the change from preMesh to inMesh (relative).
class quilMorphDeformer : public MPxDeformerNode {
 public:
  quilMorphDeformer();
  ~quilMorphDeformer() override;

  /// Ignores the connection and asks the host to go on with its own handling (code 5).
  MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSrc) override;
  MStatus deform(MDataBlock& block, MItGeometry& iter, const MMatrix& mat, unsigned int multiIndex) override;
  /// Writes "hallo" to standard output when the deformer's set changes.
  void setModifiedCallback(MSelectionList& list, bool listAdded) override;

  static void* creator();
  static MStatus initialize();

  static MTypeId id;
  static MString typeName;
  static MObject inMesh;
  static MObject preMesh;
  static MObject pointsA;
  static MObject pointsB;
  static MObject pointsC;
  static MObject weightsA;
  static MObject weightsB;
  static MObject weightsC;
  static MObject absolute;
  static MObject sameTopo;

 private:
  /// What the blend of every point reads from the node's modes.
  struct BlendModes {
    bool absolute;
    bool sameTopo;
    float envelope;
  };
  struct FirstBuild;
  struct StoredHandles;

  /// Whether preMesh and inMesh are both connected; status is that of the inMesh query.
  bool meshesConnected(const MObject& self, MStatus& status) const;
  /// The length the six cached lists share.
  unsigned int cachedListLength() const;
  /// Binds (on a first build) and blends every point the iterator visits; returns how many kept their positions.
  unsigned int movePoints(MDataBlock& block, MItGeometry& iter, unsigned int multiIndex, const BlendModes& modes,
                          FirstBuild* build, StoredHandles& stored, ProgressDisplay& progress, MString& messageText);
  /// Searches the point at currentIndex and places and stores its Correspondence.
  void bindCurrentPoint(FirstBuild& build, StoredHandles& stored, MString& messageText);
  /// What point i blends from; false when it has no usable data and keeps its position.
  bool blendSourceOf(unsigned int i, const BlendModes& modes, unsigned int vertexLimit, unsigned int listLength,
                     BlendSource& source) const;
  /// Appends one point's Correspondence to the six cached lists.
  void appendCorrespondence(const quil::Correspondence& correspondence);
  /// Makes one point's Correspondence entry geometryIndex of the lists: entries of indices a first
  /// build does not visit (points outside the deformer's set) hold the no-data values (-1, NaN).
  void placeCorrespondence(unsigned int geometryIndex, const quil::Correspondence& correspondence);
  /// Empties the cached lists and prePoints; the stored attributes keep their elements.
  void clearCorrespondences();
  /// Fills each empty cached list from its stored attribute.
  void loadStoredCorrespondences(const MObject& node, MItGeometry& iter, MStatus& status);
  /// Writes one point's Correspondence into the six stored attributes at logical index currentIndex.
  static void storeCorrespondence(const quil::Correspondence& correspondence, int currentIndex,
                                  MArrayDataHandle& pointsAHandle, MArrayDataHandle& pointsBHandle,
                                  MArrayDataHandle& pointsCHandle, MArrayDataHandle& weightsAHandle,
                                  MArrayDataHandle& weightsBHandle, MArrayDataHandle& weightsCHandle);

  MObject inMeshObject;
  MObject preMeshObject;
  MDoubleArray cachedWeightsA;
  MDoubleArray cachedWeightsB;
  MDoubleArray cachedWeightsC;
  MDoubleArray uvDistances;
  MPointArray prePoints;
  MIntArray cachedPointsA;
  MIntArray cachedPointsB;
  MIntArray cachedPointsC;
  MPointArray inPoints;
  MPoint currentPoint;
  int currentIndex;
  float currentWeight;
};
