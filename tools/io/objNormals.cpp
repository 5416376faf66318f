#include "tools/io/objNormals.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quil::io {

namespace {

bool usesNormal(const std::int32_t* normals, std::size_t corners) {
  return std::any_of(normals, normals + corners, [](std::int32_t normal) { return normal >= 0; });
}

// Half the sum of cross(p_i - p_0, p_i+1 - p_0): the same as around the origin, without the rounding
// that coordinates far from it bring. The edges at p_0 add nothing.
void vectorArea(const std::int32_t* vertices, std::size_t corners, std::span<const double> positions, double area[3]) {
  const double* origin = &positions[static_cast<std::size_t>(vertices[0]) * 3];
  double sum[3] = {0.0, 0.0, 0.0};
  double previous[3] = {0.0, 0.0, 0.0};
  for (std::size_t k = 1; k < corners; ++k) {
    const double* p = &positions[static_cast<std::size_t>(vertices[k]) * 3];
    const double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
    sum[0] += previous[1] * d[2] - previous[2] * d[1];
    sum[1] += previous[2] * d[0] - previous[0] * d[2];
    sum[2] += previous[0] * d[1] - previous[1] * d[0];
    std::copy(d, d + 3, previous);
  }
  for (int axis = 0; axis < 3; ++axis) area[axis] = 0.5 * sum[axis];
}

// Scaled by its largest component first, so that a finite sum whose square would overflow still has a
// direction.
void normalise(double* n) {
  const double largest = std::max({std::fabs(n[0]), std::fabs(n[1]), std::fabs(n[2])});
  if (!(largest > 0.0) || !std::isfinite(largest)) {
    std::fill(n, n + 3, std::numeric_limits<double>::quiet_NaN());
    return;
  }
  const double x = n[0] / largest, y = n[1] / largest, z = n[2] / largest;
  const double length = std::sqrt(x * x + y * y + z * z);
  n[0] = x / length, n[1] = y / length, n[2] = z / length;
}

}  // namespace

NormalFaces takeNormalFaces(ObjMesh& mesh) {
  NormalFaces faces;
  faces.normalCount = mesh.normalLineSpans.size();
  if (!mesh.faceNormals.empty()) {
    // Counted first, so that each list is sized once.
    std::size_t keptFaces = 0, keptCorners = 0, first = 0;
    for (const std::int32_t count : mesh.faceCounts) {
      const auto corners = static_cast<std::size_t>(count);
      if (usesNormal(&mesh.faceNormals[first], corners)) ++keptFaces, keptCorners += corners;
      first += corners;
    }
    faces.faceCounts.reserve(keptFaces);
    faces.faceVertices.reserve(keptCorners);
    faces.faceNormals.reserve(keptCorners);
    first = 0;
    for (const std::int32_t count : mesh.faceCounts) {
      const auto corners = static_cast<std::size_t>(count);
      if (usesNormal(&mesh.faceNormals[first], corners)) {
        faces.faceCounts.push_back(count);
        faces.faceVertices.insert(faces.faceVertices.end(), &mesh.faceVertices[first],
                                  &mesh.faceVertices[first] + corners);
        faces.faceNormals.insert(faces.faceNormals.end(), &mesh.faceNormals[first], &mesh.faceNormals[first] + corners);
      }
      first += corners;
    }
  }
  std::vector<std::int32_t>().swap(mesh.faceNormals);
  return faces;
}

void recomputeNormals(const NormalFaces& faces, std::span<const double> positions, std::vector<double>& normals) {
  normals.assign(faces.normalCount * 3, 0.0);
  // The last face that added to each normal: a face adds once to a normal that several of its corners use.
  constexpr std::size_t kNoFace = ~std::size_t{0};
  std::vector<std::size_t> lastFace(faces.normalCount, kNoFace);
  std::size_t first = 0;
  for (std::size_t face = 0; face < faces.faceCounts.size(); ++face) {
    const auto corners = static_cast<std::size_t>(faces.faceCounts[face]);
    double area[3];
    vectorArea(&faces.faceVertices[first], corners, positions, area);
    for (std::size_t k = first; k < first + corners; ++k) {
      const std::int32_t normal = faces.faceNormals[k];
      if (normal < 0 || lastFace[static_cast<std::size_t>(normal)] == face) continue;
      lastFace[static_cast<std::size_t>(normal)] = face;
      double* sum = &normals[static_cast<std::size_t>(normal) * 3];
      for (int axis = 0; axis < 3; ++axis) sum[axis] += area[axis];
    }
    first += corners;
  }
  for (std::size_t n = 0; n < faces.normalCount; ++n) normalise(&normals[n * 3]);
}

}  // namespace quil::io
