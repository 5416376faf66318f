#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quil::bind::detail {

struct Point2 {
  double x = 0.0, y = 0.0;
};

/// Corners of one triangle, as positions in the polygon's corner list.
using LocalTriangle = std::array<std::int32_t, 3>;

/// Largest polygon cut by ear clipping; a larger concave polygon is cut as a fan, since clipping
/// costs up to the cube of the corner count.
inline constexpr std::size_t kMaxEarClippedCorners = 256;

/// Cuts a polygon into corners.size() - 2 triangles, deterministically: a convex polygon (or one
/// of no area) as a fan from corner 0, a concave one by ear clipping, which keeps every triangle
/// inside the polygon. A polygon that ear clipping cannot finish (it crosses itself) has its rest
/// cut as a fan. Triangles of no area may be among the result.
/// @param[in] corners  #N >= 3 finite positions, in the polygon's order (either winding)
/// @param[out] triangles  receives the triangles (appended)
void triangulatePolygon(std::span<const Point2> corners, std::vector<LocalTriangle>& triangles);

/// Twice the signed area of the triangle a, b, c (positive when counter-clockwise).
inline double cross(const Point2& a, const Point2& b, const Point2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace quil::bind::detail
