#pragma once
#include <maya/MDataBlock.h>
#include <maya/MPxNode.h>
#include <maya/MSelectionList.h>
#include <maya/MTypes.h>
#if MAYA_API_VERSION >= 201600
#include <maya/MPxGeometryFilter.h>
#endif

QUIL_API_NAMESPACE_OPEN

class MDagModifier;
class MItGeometry;
class MMatrix;
class MPoint;

/// Base class of deformer nodes, with painted per-point weights.
#if MAYA_API_VERSION >= 201600
class MPxDeformerNode : public MPxGeometryFilter {
#else
class MPxDeformerNode : public MPxNode {
#endif
 public:
  MPxDeformerNode();
  ~MPxDeformerNode() override;
  Type type() const override;
#if MAYA_API_VERSION >= 20240000
  const MIndexMapper& indexMapper(unsigned int multiIndex, MStatus* ReturnStatus = nullptr) const override;
#endif
#if MAYA_API_VERSION < 201600
  virtual MStatus deform(MDataBlock& block, MItGeometry& iter, const MMatrix& mat, unsigned int multiIndex);
  virtual MObject& accessoryAttribute() const;
  virtual MStatus accessoryNodeSetup(MDagModifier& cmd);
  /// Called by the host when the deformer's set gains (listAdded) or loses members.
  virtual void setModifiedCallback(MSelectionList& list, bool listAdded);

  static MObject input;
  static MObject inputGeom;
  static MObject groupId;
  static MObject outputGeom;
  static MObject envelope;
#endif
  /// The painted weight of point wtIndex of geometry multiIndex; 1 where never painted.
  float weightValue(MDataBlock& mblock, unsigned int multiIndex, unsigned int wtIndex);

  static MObject weightList;
  static MObject weights;
};

QUIL_API_NAMESPACE_CLOSE
