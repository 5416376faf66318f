#pragma once

#include "bind/faceBinding.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quil::bind::detail {

/// One face whose corners all lie within the mesh's lists.
struct FaceSpan {
  /// index of the face in faceCounts
  std::int32_t face = 0;
  /// position of its first corner in faceVertices (and faceUvs)
  std::size_t first = 0;
  /// number of corners, at least 3
  std::int32_t count = 0;
  /// every corner has a UV (a valid, finite one)
  bool hasUvs = false;
};

/// The UV index of one corner if it names a finite UV of the mesh, else -1.
/// @param[in] mesh    the mesh
/// @param[in] corner  position in faceVertices
std::int32_t cornerUv(const Mesh& mesh, std::size_t corner);

/// The faces of a mesh that can be used: at least three corners, every vertex index naming a
/// vertex and every UV index either -1 or naming a UV. A face that breaks any of this is
/// skipped; a negative corner count is skipped as a face of no corners, and the faces from the
/// first one whose corners run past faceVertices are dropped, since nothing can place them.
/// @param[in] mesh  the mesh
/// @return usable faces, in face order
std::vector<FaceSpan> usableFaces(const Mesh& mesh);

}  // namespace quil::bind::detail
