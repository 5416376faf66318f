#include "plugin/tools/hostMeshKey.h"

#include <maya/MFloatArray.h>
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MStringArray.h>

#include <algorithm>

#include "binding/hostKeyHash.h"

namespace {

// The UV value at each corner, as meshOf and the key read them: a face whose UV count is not its corner
// count has none at any corner, nor has a corner past the UV lists.
void hashCornerUvs(HostKeyHash& key, const MFnMesh& mesh, const MIntArray& faceCounts, unsigned int corners) {
  MStringArray sets;
  mesh.getUVSetNames(sets);
  MFloatArray u, v;
  MIntArray uvCounts, uvIds;
  if (sets.length() > 0) {
    mesh.getUVs(u, v, &sets[0]);
    mesh.getAssignedUVs(uvCounts, uvIds, &sets[0]);
  }
  const unsigned int uvCount = std::min(u.length(), v.length());
  unsigned int k = 0, at = 0;
  for (unsigned int f = 0; f < faceCounts.length() && k < corners; ++f) {
    const int have = f < uvCounts.length() ? uvCounts[f] : 0;
    for (int c = 0; c < faceCounts[f] && k < corners; ++c, ++k) {
      const int uv = have == faceCounts[f] ? uvIds[at + static_cast<unsigned int>(c)] : -1;
      if (uv >= 0 && static_cast<unsigned int>(uv) < uvCount) {
        key.cornerUv(u[static_cast<unsigned int>(uv)], v[static_cast<unsigned int>(uv)]);
      } else {
        key.cornerWithoutUv();
      }
    }
    at += static_cast<unsigned int>(std::max(have, 0));
  }
  for (; k < corners; ++k) key.cornerWithoutUv();
}

// The face counts and vertex lists hashed; the counts are kept for the corners' UVs.
MIntArray hashFaces(HostKeyHash& key, const MFnMesh& mesh, unsigned int& corners) {
  MIntArray counts, vertices;
  mesh.getVertices(counts, vertices);
  key.intList(counts, counts.length());
  key.intList(vertices, vertices.length());
  corners = vertices.length();
  return counts;
}

// One mesh's share of the key, each list read, hashed and let go before the next.
void hashMesh(HostKeyHash& key, const MObject& data, bool withPositions) {
  MFnMesh mesh(data);
  key.vertexCount(static_cast<std::size_t>(std::max(mesh.numVertices(), 0)));
  unsigned int corners = 0;
  const MIntArray faceCounts = hashFaces(key, mesh, corners);
  hashCornerUvs(key, mesh, faceCounts, corners);
  if (!withPositions) return;
  MPointArray points;
  mesh.getPoints(points);
  for (unsigned int i = 0; i < points.length(); ++i) {
    key.position(points[i].x), key.position(points[i].y), key.position(points[i].z);
  }
}

}  // namespace

uint64_t hostMeshKey(quil::io::BindingMethod method, const MObject& baseData, const MObject& preData) {
  using quil::io::BindingMethod;
  HostKeyHash key;
  hashMesh(key, baseData, method == BindingMethod::Surface);
  hashMesh(key, preData, method != BindingMethod::Node);
  return key.key(method);
}
