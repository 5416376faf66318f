#pragma once

#include "bind/faceBinding.h"
#include "bind/triangleGeometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quil::bind::detail {

/// One triangle cut from a face of PRE.
struct PreTriangle {
  /// PRE vertex indices of its corners
  std::array<std::int32_t, 3> vertex{};
  /// UV indices of its corners; -1 when the face has no UV on some corner
  std::array<std::int32_t, 3> uv{};
};

/// PRE's faces cut into triangles, and which of them the two searches may use.
struct PreTriangles {
  std::vector<PreTriangle> triangles;
  /// triangles with UVs of some area and finite corner positions, in triangle order
  std::vector<std::uint32_t> uvUsable;
  /// triangles of some area in 3D (finite corner positions), in triangle order
  std::vector<std::uint32_t> surfaceUsable;
};

/// Cuts every usable face of PRE into triangles: in UV where the face has UVs of some area
/// (convex faces as fans, concave ones by ear clipping), else in the plane the face lies in
/// most nearly.
/// @param[in] pre  the mesh bound to
PreTriangles cutPreFaces(const Mesh& pre);

/// Binds to triangle tri with weights w, rounded to single precision as the stored arrays hold them;
/// a weight that rounding left a hair below 0 counts as 0 (stored weights lie in [0, 1]).
void placeOnTriangle(const PreTriangle& tri, Barycentric w, PointBinding& binding);

}  // namespace quil::bind::detail
