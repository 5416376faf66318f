/*
 * Moves a parsed OBJ mesh into the host's description, and checks or fingerprints its UVs and
 * faces. The check and the fingerprint read the lists that takeMeshDesc empties, so both have to
 * run before it.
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
    // uvs holds u and v in turn: {0.1, 0.2, 0.3, 0.4} gives u = {0.1, 0.3} and v = {0.2, 0.4}.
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
    // A negative index is a corner without a vt; one corner with a vt is enough for its vertex to
    // pass.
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

namespace {
template <class T>
void hashInto(uint64_t& h, const std::vector<T>& list) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(list.data());
  for (size_t i = 0; i < list.size() * sizeof(T); ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  // The length too, so that lists that run into each other cannot collide.
  for (size_t n = list.size(), k = 0; k < 8; ++k, n >>= 8) {
    h ^= static_cast<unsigned char>(n & 0xffu);
    h *= 1099511628211ull;
  }
}
}  // namespace

uint64_t meshKey(const quil::io::ObjMesh& base, const quil::io::ObjMesh& target) {
  uint64_t h = 1469598103934665603ull;
  // Binding files store this key and a later run compares it, so changing the lists, their order
  // or the order of the meshes makes existing files be refused. Swapping base and target counts as
  // another pair.
  for (const quil::io::ObjMesh* m : {&base, &target}) {
    hashInto(h, m->uvs);
    hashInto(h, m->faceCounts);
    hashInto(h, m->faceVertices);
    hashInto(h, m->faceUvs);
  }
  // 0 means "unknown" in a binding file.
  return h == 0 ? 1 : h;
}
