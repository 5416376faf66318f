/*
 * Turns a parsed OBJ mesh into the host's description and checks beforehand that its UVs suffice
 * for binding. checkUvs() reads the very lists that takeMeshDesc() empties, so it has to run
 * first.
 */
#include "meshInput.h"

#include <utility>
#include <vector>

quilhost::MeshDesc takeMeshDesc(quil::io::ObjMesh& mesh) {
  quilhost::MeshDesc d;
  d.points = std::move(mesh.positions);
  d.faceCounts = std::move(mesh.faceCounts);
  d.faceVertices = std::move(mesh.faceVertices);
  if (!mesh.uvs.empty()) {
    d.u.reserve(mesh.uvs.size() / 2);
    d.v.reserve(mesh.uvs.size() / 2);
    // The pairs u0 v0 u1 v1 are split into u0 u1 and v0 v1. This copies, so the original list is
    // freed separately below.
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

bool checkUvs(const quil::io::ObjMesh& mesh, const std::string& path, std::string& error) {
  if (mesh.uvs.empty()) {
    error = path + ": no UVs (vt); binding matches the meshes in UV space";
    return false;
  }
  std::vector<bool> hasUv(mesh.vertexCount(), false);
  for (size_t k = 0; k < mesh.faceVertices.size() && k < mesh.faceUvs.size(); ++k) {
    // A negative index marks a corner without a UV. One corner with a UV is enough for its vertex.
    if (mesh.faceUvs[k] >= 0) hasUv[static_cast<size_t>(mesh.faceVertices[k])] = true;
  }
  for (size_t v = 0; v < hasUv.size(); ++v) {
    if (!hasUv[v]) {
      // OBJ counts vertices from 1, so index 0 is reported as vertex 1.
      error = path + ": vertex " + std::to_string(v + 1) + " has no UV (no face corner with a vt uses it)";
      return false;
    }
  }
  return true;
}
