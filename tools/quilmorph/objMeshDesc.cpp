/*
 * Hands a parsed OBJ mesh over to the host's description, moving the point and face lists,
 * splitting the UV pairs into separate u and v lists, and leaving the source lists without memory.
 */
#include "tools/quilmorph/objMeshDesc.h"

#include <utility>
#include <vector>

quilhost::MeshDesc takeMeshDesc(quil::io::ObjMesh& mesh) {
  quilhost::MeshDesc d;
  d.points = std::move(mesh.positions);
  d.faceCounts = std::move(mesh.faceCounts);
  d.faceVertices = std::move(mesh.faceVertices);
  // Without UVs the description's three UV lists stay empty, and the corner indices are dropped
  // with the rest below.
  if (!mesh.uvs.empty()) {
    d.u.reserve(mesh.uvs.size() / 2);
    d.v.reserve(mesh.uvs.size() / 2);
    for (size_t i = 0; i + 1 < mesh.uvs.size(); i += 2) {
      d.u.push_back(mesh.uvs[i]);
      d.v.push_back(mesh.uvs[i + 1]);
    }
    d.faceVertexUvs = std::move(mesh.faceUvs);
  }
  // Cleared lists keep their memory; only swapping with empty ones frees it.
  std::vector<double>().swap(mesh.positions);
  std::vector<float>().swap(mesh.uvs);
  std::vector<int32_t>().swap(mesh.faceCounts);
  std::vector<int32_t>().swap(mesh.faceVertices);
  std::vector<int32_t>().swap(mesh.faceUvs);
  return d;
}
