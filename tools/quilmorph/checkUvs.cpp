/*
 * Refuses a mesh unless each vertex has a UV on at least one face corner; a vertex that no face
 * uses fails too.
 */
#include "tools/quilmorph/checkUvs.h"

#include <vector>

bool checkUvs(const quil::Mesh& mesh, const std::string& path, std::string& error) {
  if (mesh.u.empty()) {
    error = path + ": no UVs (vt); binding matches the meshes in UV space";
    return false;
  }
  std::vector<bool> hasUv(mesh.vertexCount(), false);
  for (size_t k = 0; k < mesh.faceVertices.size() && k < mesh.faceUvs.size(); ++k) {
    if (mesh.faceUvs[k] >= 0) hasUv[static_cast<size_t>(mesh.faceVertices[k])] = true;
  }
  for (size_t v = 0; v < hasUv.size(); ++v) {
    if (!hasUv[v]) {
      // The message counts vertices from 1 as OBJ does: index 0 is reported as vertex 1.
      error = path + ": vertex " + std::to_string(v + 1) + " has no UV (no face corner with a vt uses it)";
      return false;
    }
  }
  return true;
}
