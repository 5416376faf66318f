#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quil {

/// A UV set after a mesh's first: the host's meshes may carry several.
struct UvSet {
  std::string name;
  /// UVs of the set, by UV index
  std::vector<float> u, v;
  /// UV index of each face corner, -1 for none
  std::vector<std::int32_t> faceUvs;
};

/// A polygon mesh as plain lists: what the OBJ reader gives, the host takes and the binders and keys read.
/// Standard library only, so that every folder can hold one without depending on another.
struct Mesh {
  /// #V by 3 list of vertex positions (x, y, z); the index of a triple is the vertex index
  std::vector<double> positions;
  /// #T lists of the U and of the V values of the first UV set, the mesh's default, by UV index (single
  /// precision, as the host holds them)
  std::vector<float> u, v;
  /// #F list of corner counts, one per face
  std::vector<std::int32_t> faceCounts;
  /// 0-based vertex index of each face corner, faces one after the other
  std::vector<std::int32_t> faceVertices;
  /// 0-based UV index of each face corner in the first set, -1 where a corner has none. A mesh without UVs
  /// has -1 at every corner (as an OBJ file without `vt` lines reads) or an empty list; the host makes a
  /// UV set only of a list that is not empty
  std::vector<std::int32_t> faceUvs;
  /// the first set's name, as the host names it
  std::string uvSetName = "map1";
  /// the further UV sets, in the order the host names them; only a mesh with a first set has them (the
  /// binders and keys read the first set alone)
  std::vector<UvSet> moreUvSets;

  /// Number of vertices.
  std::size_t vertexCount() const { return positions.size() / 3; }
  /// Number of UVs of the first set.
  std::size_t uvCount() const { return u.size(); }
};

}  // namespace quil
