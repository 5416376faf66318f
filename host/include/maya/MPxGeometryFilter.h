#pragma once
#include <maya/MTypes.h>

#if MAYA_API_VERSION >= 201600
#include "MPxNode.h"
#include "MSelectionList.h"

class MDagModifier;
class MItGeometry;
class MMatrix;
class MPoint;

/// Base of deformers from level 201600 on: owns the deformer's common
/// attributes and the deform operation.
class MPxGeometryFilter : public MPxNode {
 public:
  MPxGeometryFilter();
  ~MPxGeometryFilter() override;
  Type type() const override;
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
};
#endif
