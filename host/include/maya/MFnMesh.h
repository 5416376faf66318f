#pragma once
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MStringArray.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

class MFloatArray;
class MIntArray;
class MPointArray;
QUIL_API_NAMESPACE_OPEN
class MDagPath;
QUIL_API_NAMESPACE_CLOSE

#define kMFnMeshInstanceUnspecified -1

/// Function set on a mesh data object: points, faces and UV sets.
class MFnMesh {
 public:
  MFnMesh() = default;
  explicit MFnMesh(const MObject& object, MStatus* ReturnStatus = nullptr);
  explicit MFnMesh(MObject& object, MStatus* ReturnStatus = nullptr);
  /// On the mesh shape at the end of the path.
  explicit MFnMesh(const MDagPath& object, MStatus* ReturnStatus = nullptr);
  virtual ~MFnMesh();
  MStatus setObject(const MObject& object);
  MObject object() const { return object_; }
  int numVertices(MStatus* ReturnStatus = nullptr) const;
  int numPolygons(MStatus* ReturnStatus = nullptr) const;
  int numFaceVertices(MStatus* ReturnStatus = nullptr) const;
  int numUVs(MStatus* ReturnStatus = nullptr) const;
  int numUVSets(MStatus* ReturnStatus = nullptr) const;
  int numUVs(const MString& uvSet, MStatus* ReturnStatus = nullptr) const;
  int polygonVertexCount(int polygonId, MStatus* ReturnStatus = nullptr) const;
  MStatus getVertices(MIntArray& vertexCount, MIntArray& vertexList) const;
  MStatus getPolygonVertices(int polygonId, MIntArray& vertexList) const;
  /// The UV of a face's corner (vertexIndex counts the face's corners from 0).
  MStatus getPolygonUVid(int polygonId, int vertexIndex, int& uvId, const MString* uvSet = nullptr) const;
  MStatus getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet = nullptr) const;
  MString currentUVSetName(MStatus* ReturnStatus = nullptr, int instance = kMFnMeshInstanceUnspecified) const;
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
