#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "binding/objMesh.h"

namespace quil::io {

/// The faces that give a mesh's vn lines their values: those with a corner that uses one.
struct NormalFaces {
  /// corner counts of those faces, in file order
  std::vector<std::int32_t> faceCounts;
  /// their corners' 0-based vertex indices, faces one after the other
  std::vector<std::int32_t> faceVertices;
  /// their corners' 0-based normal indices; -1 where a corner has none
  std::vector<std::int32_t> faceNormals;
  /// how many vn lines the mesh has
  std::size_t normalCount = 0;
};

/// Copies the faces of mesh that use a vn, and frees mesh's faceNormals.
/// @param[in,out] mesh  mesh read with its text kept
NormalFaces takeNormalFaces(ObjMesh& mesh);

/// Each normal as the normalised sum of the vector areas of the faces whose corners use it, each face
/// counted once. A face's vector area is half the sum over its edges of cross(p_i, p_i+1), so that a
/// polygon counts by its area and one that is not planar still has one.
/// @param[in]  faces      the faces that use normals
/// @param[in]  positions  #V by 3 list of vertex positions
/// @param[out] normals    #N by 3 list of unit normals; NaN NaN NaN for a normal that no corner uses or
///                        whose sum is zero or not finite, which keeps its text in a written file
void recomputeNormals(const NormalFaces& faces, std::span<const double> positions, std::vector<double>& normals);

}  // namespace quil::io
