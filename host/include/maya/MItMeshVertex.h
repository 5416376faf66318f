#pragma once
#include <cstdint>
#include <memory>

#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// Visits the vertices of a mesh in index order.
class MItMeshVertex {
 public:
  explicit MItMeshVertex(MObject& polyObject, MStatus* ReturnStatus = nullptr);
  virtual ~MItMeshVertex();
  bool isDone(MStatus* ReturnStatus = nullptr);
  MStatus next();
  MStatus reset();
  int index(MStatus* ReturnStatus = nullptr);
  int count(MStatus* ReturnStatus = nullptr);
  /// The UV indices of the vertex's face-vertices in the set, in ascending
  /// face order; element 0 belongs to the lowest-numbered face.
  MStatus getUVIndices(MIntArray& uvIndices, const MString* uvSet = nullptr) const;

 private:
  MObject mesh_;
  int index_ = 0;
  int count_ = 0;
  mutable std::shared_ptr<const void> adjacency_;  // the mesh's vertex adjacency, held while the iterator lives
};

QUIL_API_NAMESPACE_CLOSE
