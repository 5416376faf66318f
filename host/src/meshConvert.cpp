/*
 * Turns plain mesh lists into the host's mesh data. Counts, vertex indices and UV indices are
 * checked against each other first, so the indices in the result stay within its lists. The
 * description is taken by value, which lets its lists be moved into the topology and the points
 * instead of copied.
 */
#include "meshConvert.h"

#include <limits>

namespace quilhost_detail {

std::shared_ptr<MeshData> makeMeshData(quilhost::MeshDesc mesh, std::string& error) {
  if (mesh.points.size() % 3 != 0) {
    error = "mesh points are not triples";
    return nullptr;
  }
  const size_t vertexCount = mesh.points.size() / 3;
  if (vertexCount > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    error = "mesh has too many vertices";
    return nullptr;
  }
  auto topo = std::make_shared<MeshTopology>();
  topo->vertexCount = static_cast<int32_t>(vertexCount);
  topo->faceOffsets.reserve(mesh.faceCounts.size() + 1);
  size_t total = 0;
  for (int32_t c : mesh.faceCounts) {
    if (c < 0) {
      error = "negative face size";
      return nullptr;
    }
    // Stored before the face is added, so the entry is the face's first corner: counts 4 and 3
    // give 0 and 4, and the total 7 closes the list below.
    topo->faceOffsets.push_back(static_cast<int32_t>(total));
    total += static_cast<size_t>(c);
  }
  if (total != mesh.faceVertices.size() || total > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    error = "face sizes do not add up to the face-vertex count";
    return nullptr;
  }
  topo->faceOffsets.push_back(static_cast<int32_t>(total));
  for (int32_t v : mesh.faceVertices) {
    if (v < 0 || static_cast<size_t>(v) >= vertexCount) {
      error = "face vertex index out of range";
      return nullptr;
    }
  }
  // Without per-corner UV indices the mesh gets no UV set, and u and v are ignored.
  if (!mesh.faceVertexUvs.empty()) {
    if (mesh.faceVertexUvs.size() != total || mesh.u.size() != mesh.v.size()) {
      error = "UV lists do not match the faces";
      return nullptr;
    }
    for (int32_t uv : mesh.faceVertexUvs) {
      // With 4 UVs the accepted range is -1 to 3.
      if (uv < -1 || (uv >= 0 && static_cast<size_t>(uv) >= mesh.u.size())) {
        error = "face-vertex UV index out of range";
        return nullptr;
      }
    }
    MeshTopology::UvSet set;
    set.name = mesh.uvSetName;
    set.u = std::move(mesh.u);
    set.v = std::move(mesh.v);
    set.faceVertexUv = std::move(mesh.faceVertexUvs);
    topo->uvSets.push_back(std::move(set));
  }
  topo->faceCounts = std::move(mesh.faceCounts);
  topo->faceVertices = std::move(mesh.faceVertices);

  auto data = std::make_shared<MeshData>();
  data->xyz = std::move(mesh.points);
  data->topology = std::move(topo);
  return data;
}

}  // namespace quilhost_detail
