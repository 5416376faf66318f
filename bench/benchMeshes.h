#pragma once
// Meshes for benchmarks: regular grids over UV [0,1]^2 whose resolutions differ,
// so that deformed vertices fall inside target triangles, not on their edges.
#include <cmath>
#include <cstdint>

#include "common/mesh.h"

namespace benchmesh {

/// A triangulated grid of (nu+1) x (nv+1) vertices; UVs inset by `inset` and
/// positions a gentle wave of `height`.
inline quil::Mesh grid(int nu, int nv, float inset, double height) {
  quil::Mesh m;
  const size_t count = static_cast<size_t>(nu + 1) * static_cast<size_t>(nv + 1);
  m.positions.reserve(count * 3);
  m.u.reserve(count);
  m.v.reserve(count);
  for (int j = 0; j <= nv; ++j) {
    for (int i = 0; i <= nu; ++i) {
      const float u = inset + (1.0f - 2.0f * inset) * static_cast<float>(i) / static_cast<float>(nu);
      const float v = inset + (1.0f - 2.0f * inset) * static_cast<float>(j) / static_cast<float>(nv);
      m.positions.push_back(u);
      m.positions.push_back(v);
      m.positions.push_back(height * std::sin(6.0 * u) * std::cos(5.0 * v));
      m.u.push_back(u);
      m.v.push_back(v);
    }
  }
  m.faceCounts.reserve(static_cast<size_t>(nu) * static_cast<size_t>(nv) * 2);
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      const int32_t a = j * (nu + 1) + i;
      const int32_t tris[6] = {a, a + 1, a + nu + 2, a, a + nu + 2, a + nu + 1};
      for (int t = 0; t < 2; ++t) {
        m.faceCounts.push_back(3);
        for (int k = 0; k < 3; ++k) {
          m.faceVertices.push_back(tris[3 * t + k]);
          m.faceUvs.push_back(tris[3 * t + k]);
        }
      }
    }
  }
  return m;
}

/// Grid sides whose vertex count is close to n.
inline int side(int n) { return static_cast<int>(std::lround(std::sqrt(static_cast<double>(n)))) - 1; }

}  // namespace benchmesh
