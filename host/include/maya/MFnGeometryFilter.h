#pragma once
#include <maya/MTypes.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

QUIL_API_NAMESPACE_OPEN

class MDagPath;
class MObjectArray;

/// Function set on a deformer: its geometries by plug index (of input[] and
/// outputGeometry[], possibly sparse), its set and its envelope.
class MFnGeometryFilter : public MFnDependencyNode {
 public:
  MFnGeometryFilter();
  MFnGeometryFilter(MObject& object, MStatus* ReturnStatus = nullptr);
  MFnGeometryFilter(const MObject& object, MStatus* ReturnStatus = nullptr);
#if MAYA_API_VERSION >= 20240000
  ~MFnGeometryFilter() override;
#else
  virtual ~MFnGeometryFilter();
#endif
  MFn::Type type() const override;
  MStatus getInputGeometry(MObjectArray& objects) const;
  MStatus getOutputGeometry(MObjectArray& objects) const;
  MObject inputShapeAtIndex(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  MObject outputShapeAtIndex(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  unsigned int indexForOutputShape(const MObject& shape, MStatus* ReturnStatus = nullptr) const;
  MStatus getPathAtIndex(unsigned int index, MDagPath& path) const;
  unsigned int numOutputConnections(MStatus* ReturnStatus = nullptr) const;
  unsigned int indexForOutputConnection(unsigned int connectionIndex, MStatus* ReturnStatus = nullptr) const;
  unsigned int indexForGroupId(unsigned int groupId, MStatus* ReturnStatus = nullptr) const;
  unsigned int groupIdAtIndex(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  MObject deformerSet(MStatus* ReturnStatus = nullptr) const;
  float envelope(MStatus* ReturnStatus = nullptr) const;
  MStatus setEnvelope(float newEnv);
#if MAYA_API_VERSION >= 20220000
  /// The members of input[index]: null or complete for every vertex.
  MObject getComponentAtIndex(unsigned int index, MStatus* ReturnStatus = nullptr);
#endif

 private:
  MFnGeometryFilter(const MFnGeometryFilter&) = delete;
  MFnGeometryFilter& operator=(const MFnGeometryFilter&) = delete;
};

QUIL_API_NAMESPACE_CLOSE
