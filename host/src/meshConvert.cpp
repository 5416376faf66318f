#include "host/src/meshConvert.h"

#include <limits>

namespace quilhost_detail {

namespace {
// Checks one UV set against the mesh's face-vertices and appends it; a mesh names each set once.
bool addUvSet(MeshTopology& topo, quil::UvSet set, size_t faceVertexCount, std::string& error) {
  if (set.faceUvs.size() != faceVertexCount || set.u.size() != set.v.size()) {
    error = "UV lists do not match the faces";
    return false;
  }
  for (int32_t uv : set.faceUvs) {
    if (uv < -1 || (uv >= 0 && static_cast<size_t>(uv) >= set.u.size())) {
      error = "face-vertex UV index out of range";
      return false;
    }
  }
  for (const MeshTopology::UvSet& other : topo.uvSets) {
    if (other.name == set.name) {
      error = "UV set " + set.name + " given twice";
      return false;
    }
  }
  topo.uvSets.push_back(std::move(set));
  return true;
}
}  // namespace

std::shared_ptr<MeshData> makeMeshData(quil::Mesh mesh, std::string& error) {
  if (mesh.positions.size() % 3 != 0) {
    error = "mesh points are not triples";
    return nullptr;
  }
  const size_t vertexCount = mesh.positions.size() / 3;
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
  if (mesh.faceUvs.empty() && !mesh.moreUvSets.empty()) {
    error = "further UV sets without a first";
    return nullptr;
  }
  if (!mesh.faceUvs.empty()) {
    quil::UvSet first{std::move(mesh.uvSetName), std::move(mesh.u), std::move(mesh.v), std::move(mesh.faceUvs)};
    if (!addUvSet(*topo, std::move(first), total, error)) return nullptr;
  }
  for (quil::UvSet& set : mesh.moreUvSets) {
    if (!addUvSet(*topo, std::move(set), total, error)) return nullptr;
  }
  topo->faceCounts = std::move(mesh.faceCounts);
  topo->faceVertices = std::move(mesh.faceVertices);

  auto data = std::make_shared<MeshData>();
  data->xyz = std::move(mesh.positions);
  data->topology = std::move(topo);
  return data;
}

}  // namespace quilhost_detail
