/*
 * Walks the points of one mesh and gathers the UV indices that its faces give the current point.
 * The constructor takes the point count once, and isDone, next and index then work from a plain
 * position checked against that count. reset moves the position back to 0 but keeps the count.
 * getUVIndices looks the mesh up on each call and keeps the adjacency table from its first use.
 */
#include <maya/MItMeshVertex.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::report;

using quilhost_detail::MeshData;

MItMeshVertex::MItMeshVertex(MObject& polyObject, MStatus* ReturnStatus) {
  auto* mesh = dynamic_cast<MeshData*>(HostAccess::impl(polyObject).get());
  if (!mesh) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return;
  }
  mesh_ = polyObject;
  count_ = static_cast<int>(mesh->pointCount());
  report(ReturnStatus, MStatus::kSuccess);
}

MItMeshVertex::~MItMeshVertex() = default;

bool MItMeshVertex::isDone(MStatus* ReturnStatus) {
  report(ReturnStatus, MStatus::kSuccess);
  return index_ >= count_;
}

MStatus MItMeshVertex::next() {
  if (index_ >= count_) return MStatus::kFailure;
  ++index_;
  return MStatus::kSuccess;
}

MStatus MItMeshVertex::reset() {
  index_ = 0;
  return MStatus::kSuccess;
}

int MItMeshVertex::index(MStatus* ReturnStatus) {
  report(ReturnStatus, index_ < count_ ? MStatus::kSuccess : MStatus::kFailure);
  return index_;
}

int MItMeshVertex::count(MStatus* ReturnStatus) {
  report(ReturnStatus, MStatus::kSuccess);
  return count_;
}

MStatus MItMeshVertex::getUVIndices(MIntArray& uvIndices, const MString* uvSet) const {
  uvIndices.clear();
  auto* mesh = dynamic_cast<MeshData*>(HostAccess::impl(mesh_).get());
  if (!mesh || index_ >= count_ || !mesh->topology) return MStatus::kFailure;
  const auto& topo = *mesh->topology;
  const quilhost_detail::MeshTopology::UvSet* set = nullptr;
  for (const auto& s : topo.uvSets) {
    // A null set name takes the first UV set.
    if (!uvSet || s.name == uvSet->asChar()) {
      set = &s;
      break;
    }
  }
  if (!set) return MStatus::kInvalidParameter;
  if (index_ >= topo.vertexCount) return MStatus::kSuccess;  // a point no face uses
  if (!adjacency_) adjacency_ = topo.adjacency();
  const auto& adjacency = *static_cast<const quilhost_detail::MeshTopology::Adjacency*>(adjacency_.get());
  const auto& offsets = adjacency.offsets;
  const auto& list = adjacency.list;
  // offsets[v] and offsets[v + 1] bound the entries of vertex v in list, and each entry indexes
  // faceUvs. With offsets 0, 2, 5, vertex 1 reads entries 2 to 4. A UV that several entries name
  // is appended for each.
  for (int32_t k = offsets[static_cast<size_t>(index_)]; k < offsets[static_cast<size_t>(index_) + 1]; ++k) {
    int32_t uv = set->faceUvs[static_cast<size_t>(list[static_cast<size_t>(k)])];
    if (uv >= 0) uvIndices.append(uv);
  }
  return MStatus::kSuccess;
}
