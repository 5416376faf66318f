#include "meshInput.h"

#include <vector>

quilhost::MeshDesc toMeshDesc(const quil::io::ObjMesh& mesh) {
  quilhost::MeshDesc d;
  d.points = mesh.positions;
  d.faceCounts = mesh.faceCounts;
  d.faceVertices = mesh.faceVertices;
  if (!mesh.uvs.empty()) {
    d.u.reserve(mesh.uvs.size() / 2);
    d.v.reserve(mesh.uvs.size() / 2);
    for (size_t i = 0; i + 1 < mesh.uvs.size(); i += 2) {
      d.u.push_back(mesh.uvs[i]);
      d.v.push_back(mesh.uvs[i + 1]);
    }
    d.faceVertexUvs = mesh.faceUvs;
  }
  return d;
}

bool checkUvs(const quil::io::ObjMesh& mesh, const std::string& path, std::string& error) {
  if (mesh.uvs.empty()) {
    error = path + ": no UVs (vt); binding matches the meshes in UV space";
    return false;
  }
  std::vector<bool> hasUv(mesh.vertexCount(), false);
  for (size_t k = 0; k < mesh.faceVertices.size() && k < mesh.faceUvs.size(); ++k) {
    if (mesh.faceUvs[k] >= 0) hasUv[static_cast<size_t>(mesh.faceVertices[k])] = true;
  }
  for (size_t v = 0; v < hasUv.size(); ++v) {
    if (!hasUv[v]) {
      error = path + ": vertex " + std::to_string(v + 1) + " has no UV (no face corner with a vt uses it)";
      return false;
    }
  }
  return true;
}
