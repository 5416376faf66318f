#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quilhost {

/// A UV set after a mesh's first.
struct UvSetDesc {
  std::string name;
  std::vector<float> u;  // UVs of the set, by UV index
  std::vector<float> v;
  std::vector<int32_t> faceVertexUvs;  // UV index of each face-vertex, -1 for none
};

/// A mesh as plain lists, for handing to the host.
struct MeshDesc {
  std::vector<double> points;         // 3 per vertex: x, y, z
  std::vector<int32_t> faceCounts;    // corners of each face
  std::vector<int32_t> faceVertices;  // vertex of each face-vertex
  // The first UV set, the mesh's default.
  std::string uvSetName = "map1";
  std::vector<float> u;  // UVs of the set, by UV index
  std::vector<float> v;
  std::vector<int32_t> faceVertexUvs;  // UV index of each face-vertex, -1 for none; empty: the mesh has no UV set
  // The further UV sets, in the order the mesh names them; only a mesh with a first set has them.
  std::vector<UvSetDesc> moreUvSets;

  size_t vertexCount() const { return points.size() / 3; }
};

}  // namespace quilhost
