#pragma once
#include "MObject.h"
#include "MStatus.h"
#include "MStringArray.h"
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

class MFloatArray;
class MIntArray;
class MPointArray;

/// Function set on a mesh data object: points, faces and UV sets.
class MFnMesh {
 public:
  MFnMesh() = default;
  explicit MFnMesh(const MObject& object, MStatus* ReturnStatus = nullptr);
  virtual ~MFnMesh();
  MStatus setObject(const MObject& object);
  MObject object() const { return object_; }
  int numVertices(MStatus* ReturnStatus = nullptr) const;
  int numPolygons(MStatus* ReturnStatus = nullptr) const;
  int numFaceVertices(MStatus* ReturnStatus = nullptr) const;
  int numUVs(MStatus* ReturnStatus = nullptr) const;
  int numUVSets(MStatus* ReturnStatus = nullptr) const;
  MStatus getPoints(MPointArray& vertexArray, MSpace::Space space = MSpace::kObject) const;
  MStatus setPoints(MPointArray& vertexArray, MSpace::Space space = MSpace::kObject);
  MStatus getUVSetNames(MStringArray& setNames) const;
  MStatus getUVs(MFloatArray& uArray, MFloatArray& vArray, const MString* uvSet = nullptr) const;

 private:
  // Function sets are neither copied nor addressed, as in the host.
  MFnMesh(const MFnMesh&) = delete;
  MFnMesh& operator=(const MFnMesh&) = delete;
  MFnMesh* operator&() const = delete;
  MObject object_;
};

QUIL_API_NAMESPACE_CLOSE
