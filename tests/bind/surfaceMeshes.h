#pragma once
// Meshes for the surface binder's tests: sheets of triangles whose UVs and positions are given as
// functions, so that where a point lies on PRE's surface is known exactly.
#include "tests/bind/bindMeshes.h"

#include <functional>

namespace quil::bind::test {

/// A grid of ns x nt cells over parameters [0, 1]^2, each cut into two triangles: position
/// at(s, t), UV uv(s, t); appended to m.
inline void addSheet(Mesh& m, int ns, int nt, const std::function<Vec3(double, double)>& at,
                     const std::function<std::array<float, 2>(double, double)>& uv) {
  const auto first = static_cast<std::int32_t>(m.vertexCount());
  const int n = ns;
  for (int j = 0; j <= nt; ++j) {
    for (int i = 0; i <= n; ++i) {
      const double s = static_cast<double>(i) / n, t = static_cast<double>(j) / nt;
      const auto [u, v] = uv(s, t);
      addVertex(m, at(s, t), u, v);
    }
  }
  for (int j = 0; j < nt; ++j) {
    for (int i = 0; i < n; ++i) {
      const std::int32_t a = first + j * (n + 1) + i;
      addFace(m, {a, a + 1, a + n + 2});
      addFace(m, {a, a + n + 2, a + n + 1});
    }
  }
}

/// A grid of n x n cells.
inline void addSheet(Mesh& m, int n, const std::function<Vec3(double, double)>& at,
                     const std::function<std::array<float, 2>(double, double)>& uv) {
  addSheet(m, n, n, at, uv);
}

/// BASE vertices each in a degenerate face of its own, so that each has its own UV.
inline std::int32_t addPoint(Mesh& m, const Vec3& p, float u, float v) {
  const std::int32_t k = addVertex(m, p, u, v);
  addFace(m, {k, k, k});
  return k;
}

/// The point of PRE's triangle (a, b, c) at weights (wa, wb, 1 - wa - wb), with its UV.
struct SurfacePoint {
  Vec3 p;
  float u, v;
};
inline SurfacePoint pointOn(const Mesh& pre, std::int32_t a, std::int32_t b, std::int32_t c, double wa, double wb) {
  const double wc = 1.0 - wa - wb;
  const Vec3 pa = vertexOf(pre, a), pb = vertexOf(pre, b), pc = vertexOf(pre, c);
  SurfacePoint s;
  for (int d = 0; d < 3; ++d) {
    s.p[d] = wa * pa[d] + wb * pb[d] + wc * pc[d];
  }
  s.u = static_cast<float>(wa * pre.u[a] + wb * pre.u[b] + wc * pre.u[c]);
  s.v = static_cast<float>(wa * pre.v[a] + wb * pre.v[b] + wc * pre.v[c]);
  return s;
}

}  // namespace quil::bind::test
