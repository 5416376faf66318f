/*
 * Turns each usable face of the mesh into triangles by flattening its outline to 2D, cutting that
 * outline, and mapping the local corner numbers back to mesh vertices and UV indices. Each
 * triangle cut is stored, even a degenerate one, so that triangles and uvs stay parallel and an
 * index means the same in both. The two subsets then name the triangles fit for a UV search or a
 * 3D search. Afterwards, placeOnTriangle writes a point found on one of these triangles into a
 * binding.
 */
#include "bind/preTriangles.h"

#include "bind/meshFaces.h"
#include "bind/triangulatePolygon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quil::bind::detail {

namespace {

std::array<double, 3> position(const Mesh& mesh, std::int32_t vertex) {
  const std::size_t k = 3 * static_cast<std::size_t>(vertex);
  return {mesh.positions[k], mesh.positions[k + 1], mesh.positions[k + 2]};
}

bool finite(const std::array<double, 3>& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

double uvArea2(const Mesh& mesh, const std::array<std::int32_t, 3>& uv) {
  const Point2 a{mesh.u[uv[0]], mesh.v[uv[0]]};
  const Point2 b{mesh.u[uv[1]], mesh.v[uv[1]]};
  const Point2 c{mesh.u[uv[2]], mesh.v[uv[2]]};
  return cross(a, b, c);
}

// The squared length of the edges' cross product, which is four times the squared area: legs of 3
// and 4 at a right angle give 12 * 12 = 144, for an area of 6.
double area2Squared(const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& c) {
  const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  return n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
}

// The face's corners in UV when they enclose some area; else projected along the largest
// component of the face's (Newell) normal. Non-finite positions leave a projection of zeros,
// cut as a fan, whose triangles the searches then drop.
void planarCorners(const Mesh& mesh, const FaceSpan& face, std::vector<Point2>& corners) {
  corners.clear();
  if (face.hasUvs) {
    double area = 0.0;
    for (std::int32_t k = 0; k < face.count; ++k) {
      const std::int32_t uv = mesh.faceUvs[face.first + static_cast<std::size_t>(k)];
      corners.push_back({mesh.u[uv], mesh.v[uv]});
    }
    // Shoelace sum, twice the signed area: the unit square taken counter-clockwise gives 2,
    // clockwise -2. An outline that crosses itself can cancel to 0 and is then projected instead.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      area += (corners[j].x - corners[i].x) * (corners[j].y + corners[i].y);
    }
    if (area != 0.0 && std::isfinite(area)) {
      return;
    }
    // The projection below appends one point per corner, so leftover UV points would double the
    // outline and shift the corner numbers.
    corners.clear();
  }
  double normal[3] = {0.0, 0.0, 0.0};
  bool allFinite = true;
  for (std::int32_t k = 0; k < face.count; ++k) {
    const std::size_t here = face.first + static_cast<std::size_t>(k);
    const std::size_t next = face.first + static_cast<std::size_t>((k + 1) % face.count);
    const auto p = position(mesh, mesh.faceVertices[here]);
    const auto q = position(mesh, mesh.faceVertices[next]);
    allFinite = allFinite && finite(p);
    normal[0] += (p[1] - q[1]) * (p[2] + q[2]);
    normal[1] += (p[2] - q[2]) * (p[0] + q[0]);
    normal[2] += (p[0] - q[0]) * (p[1] + q[1]);
  }
  // Ties with z, a zero normal and NaN components all fail the strict comparisons and drop z.
  int drop = 2;
  if (std::fabs(normal[0]) > std::fabs(normal[1]) && std::fabs(normal[0]) > std::fabs(normal[2])) {
    drop = 0;
  } else if (std::fabs(normal[1]) > std::fabs(normal[2])) {
    drop = 1;
  }
  const int x = drop == 0 ? 1 : 0;
  const int y = drop == 2 ? 1 : 2;
  for (std::int32_t k = 0; k < face.count; ++k) {
    const auto p = position(mesh, mesh.faceVertices[face.first + static_cast<std::size_t>(k)]);
    corners.push_back(allFinite ? Point2{p[x], p[y]} : Point2{});
  }
}

}  // namespace

PreTriangles cutPreFaces(const Mesh& pre) {
  PreTriangles result;
  std::vector<Point2> corners;
  std::vector<LocalTriangle> local;
  for (const FaceSpan& face : usableFaces(pre)) {
    planarCorners(pre, face, corners);
    local.clear();
    triangulatePolygon(corners, local);
    for (const LocalTriangle& t : local) {
      PreTriangle triangle;
      std::array<std::int32_t, 3> uv{};
      for (int k = 0; k < 3; ++k) {
        // planarCorners pushes one point per face corner in order, so a local number is an offset
        // from the face's first corner.
        const std::size_t corner = face.first + static_cast<std::size_t>(t[k]);
        triangle.vertex[k] = pre.faceVertices[corner];
        uv[k] = face.hasUvs ? pre.faceUvs[corner] : -1;
      }
      const auto a = position(pre, triangle.vertex[0]);
      const auto b = position(pre, triangle.vertex[1]);
      const auto c = position(pre, triangle.vertex[2]);
      const std::uint32_t index = static_cast<std::uint32_t>(result.triangles.size());
      result.triangles.push_back(triangle);
      result.uvs.push_back(uv);
      if (!finite(a) || !finite(b) || !finite(c)) {
        continue;
      }
      const double area = area2Squared(a, b, c);
      // Finite positions can still overflow when multiplied, hence the second test.
      if (area > 0.0 && std::isfinite(area)) {
        result.surfaceUsable.push_back(index);
      }
      if (face.hasUvs) {
        const double uvArea = uvArea2(pre, uv);
        // Mirrored UVs change only the sign, so either winding counts.
        if (uvArea != 0.0 && std::isfinite(uvArea)) {
          result.uvUsable.push_back(index);
        }
      }
    }
  }
  // Must follow the last push_back: a compacted list reports its stored count and would hide later
  // additions.
  result.uvUsable.compact(result.triangles.size());
  result.surfaceUsable.compact(result.triangles.size());
  return result;
}

void placeOnTriangle(const PreTriangle& tri, Barycentric w, PointBinding& binding) {
  binding.a = tri.vertex[0];
  binding.b = tri.vertex[1];
  binding.c = tri.vertex[2];
  // Dividing by the new sum restores a total of 1: (-0.25, 0.75, 0.5) becomes (0, 0.6, 0.4). NaN
  // passes through max and spreads to all three weights.
  for (double& weight : w) weight = std::max(weight, 0.0);
  const double sum = (w[0] + w[1]) + w[2];
  binding.wa = static_cast<float>(w[0] / sum);
  binding.wb = static_cast<float>(w[1] / sum);
  binding.wc = static_cast<float>(w[2] / sum);
}

}  // namespace quil::bind::detail
