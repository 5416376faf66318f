#pragma once
#include <maya/MTypes.h>

#if MAYA_API_VERSION >= 201600
#include <maya/MPxNode.h>
#include <maya/MSelectionList.h>

QUIL_API_NAMESPACE_OPEN

class MDagModifier;
class MItGeometry;
class MMatrix;
class MPoint;
#if MAYA_API_VERSION >= 20240000
class MIndexMapper;
#endif

/// Base of deformers from level 201600 on: owns the deformer's common
/// attributes and the deform operation.
class MPxGeometryFilter : public MPxNode {
 public:
  MPxGeometryFilter();
  ~MPxGeometryFilter() override;
  Type type() const override;
#if MAYA_API_VERSION >= 20240000
  MObject thisMObject() const override;
#endif
  virtual MStatus deform(MDataBlock& block, MItGeometry& iter, const MMatrix& mat, unsigned int multiIndex);
  virtual MObject& accessoryAttribute() const;
  virtual MStatus accessoryNodeSetup(MDagModifier& cmd);
  /// Called by the host when the deformer's set gains (listAdded) or loses members.
  virtual void setModifiedCallback(MSelectionList& list, bool listAdded);
#if MAYA_API_VERSION >= 20240000
  virtual const MIndexMapper& indexMapper(unsigned int multiIndex, MStatus* ReturnStatus = nullptr) const;
  virtual MObject getFixedSetupData(const MString& name);
#endif

  static MObject input;
  static MObject inputGeom;
  static MObject groupId;
  static MObject outputGeom;
  static MObject envelope;
};

QUIL_API_NAMESPACE_CLOSE
#endif
