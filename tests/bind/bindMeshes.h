#pragma once
// Meshes for the face binder's tests, as plain lists, and checks every binding must pass.
#include "bind/faceBinding.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace quil::bind::test {

using Vec3 = std::array<double, 3>;

/// Appends a vertex with its own UV; returns its index.
inline std::int32_t addVertex(Mesh& m, const Vec3& p, float u, float v) {
  m.positions.insert(m.positions.end(), p.begin(), p.end());
  m.u.push_back(u);
  m.v.push_back(v);
  return static_cast<std::int32_t>(m.vertexCount() - 1);
}

/// Appends a face whose corners use the vertices' own UVs (vertex k has UV index k).
inline void addFace(Mesh& m, const std::vector<std::int32_t>& corners) {
  m.faceCounts.push_back(static_cast<std::int32_t>(corners.size()));
  for (const std::int32_t c : corners) {
    m.faceVertices.push_back(c);
    m.faceUvs.push_back(c);
  }
}

inline Vec3 vertexOf(const Mesh& m, std::int32_t k) {
  const std::size_t i = 3 * static_cast<std::size_t>(k);
  return {m.positions[i], m.positions[i + 1], m.positions[i + 2]};
}

inline double distance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

/// The PRE point a binding names, as the blending interpolates it.
inline Vec3 boundPoint(const Mesh& pre, const PointBinding& b) {
  const Vec3 a = vertexOf(pre, b.a), bb = vertexOf(pre, b.b), c = vertexOf(pre, b.c);
  const double wa = b.wa, wb = b.wb, wc = b.wc;
  return {(wa * a[0] + wb * bb[0]) + wc * c[0], (wa * a[1] + wb * bb[1]) + wc * c[1],
          (wa * a[2] + wb * bb[2]) + wc * c[2]};
}

/// What every binding must be: bound to three PRE vertices with weights in [0, 1] summing to 1,
/// or unbound with -1 indices and weights that are not numbers.
inline void expectWellFormed(const Mesh& base, const Mesh& pre, const std::vector<PointBinding>& bindings) {
  ASSERT_EQ(base.vertexCount(), bindings.size());
  const auto count = static_cast<std::int32_t>(pre.vertexCount());
  for (std::size_t k = 0; k < bindings.size(); ++k) {
    const PointBinding& b = bindings[k];
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k);
    if (b.status == BindStatus::Unbound) {
      EXPECT_EQ(-1, b.a);
      EXPECT_EQ(-1, b.b);
      EXPECT_EQ(-1, b.c);
      EXPECT_TRUE(std::isnan(b.wa) && std::isnan(b.wb) && std::isnan(b.wc));
      continue;
    }
    for (const std::int32_t i : {b.a, b.b, b.c}) {
      EXPECT_LE(0, i);
      EXPECT_GT(count, i);
    }
    for (const float w : {b.wa, b.wb, b.wc}) {
      EXPECT_GE(w, 0.0f);
      EXPECT_LE(w, 1.0f);
    }
    EXPECT_NEAR(1.0, (static_cast<double>(b.wa) + b.wb) + b.wc, 3e-7);
    EXPECT_GE(b.distance, 0.0);
  }
}

/// A piecewise-linear map of one coordinate: value[i] at cut[i], linear in between.
struct Ramp {
  std::vector<float> cut;
  std::vector<double> value;
  double operator()(double t) const {
    std::size_t i = 0;
    while (i + 2 < cut.size() && t > static_cast<double>(cut[i + 1])) {
      ++i;
    }
    const double c0 = cut[i], c1 = cut[i + 1];
    return value[i] + (t - c0) / (c1 - c0) * (value[i + 1] - value[i]);
  }
};

/// A folded sheet: position (X(u), Y(v), Zu(u) + Zv(v)), affine over every cell between cuts, so
/// that every quad of the PRE grid on those cuts is planar and every point of the sheet has one
/// position whatever the quads' triangulation.
struct FoldedSheet {
  Ramp x{{0.0f, 0.15f, 0.4f, 0.5f, 0.8f, 1.0f}, {0.0, 0.2, 0.7, 0.75, 1.3, 1.5}};
  Ramp y{{0.0f, 0.3f, 0.45f, 0.7f, 1.0f}, {0.0, 0.5, 0.6, 1.1, 1.2}};
  Ramp zu{{0.0f, 0.15f, 0.4f, 0.5f, 0.8f, 1.0f}, {0.0, 0.3, -0.1, 0.2, 0.0, 0.4}};
  Ramp zv{{0.0f, 0.3f, 0.45f, 0.7f, 1.0f}, {0.0, -0.2, 0.1, 0.3, 0.0}};

  Vec3 at(float u, float v) const {
    const double du = u, dv = v;
    return {x(du), y(dv), zu(du) + zv(dv)};
  }

  /// PRE: one quad per cell.
  Mesh pre() const {
    Mesh m;
    const std::size_t nu = x.cut.size(), nv = y.cut.size();
    for (std::size_t j = 0; j < nv; ++j) {
      for (std::size_t i = 0; i < nu; ++i) {
        addVertex(m, at(x.cut[i], y.cut[j]), x.cut[i], y.cut[j]);
      }
    }
    for (std::size_t j = 0; j + 1 < nv; ++j) {
      for (std::size_t i = 0; i + 1 < nu; ++i) {
        const auto a = static_cast<std::int32_t>(j * nu + i);
        const auto w = static_cast<std::int32_t>(nu);
        addFace(m, {a, a + 1, a + w + 1, a + w});
      }
    }
    return m;
  }

  /// BASE: a jittered n x n grid of triangles inside the sheet, its vertices on the sheet.
  Mesh base(int n, std::uint32_t seed) const {
    Mesh m;
    std::mt19937 rng(seed);
    const float step = 1.0f / static_cast<float>(n + 1);
    std::uniform_real_distribution<float> jitter(-0.3f * step, 0.3f * step);
    for (int j = 0; j <= n; ++j) {
      for (int i = 0; i <= n; ++i) {
        const float u = step * (static_cast<float>(i) + 0.5f) + jitter(rng);
        const float v = step * (static_cast<float>(j) + 0.5f) + jitter(rng);
        addVertex(m, at(u, v), u, v);
      }
    }
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const std::int32_t a = j * (n + 1) + i;
        addFace(m, {a, a + 1, a + n + 2});
        addFace(m, {a, a + n + 2, a + n + 1});
      }
    }
    return m;
  }
};

// Face f of the cube [-1, 1]^3: a corner and two edge directions, and its island's place in UV (a
// 3 x 2 layout with gaps between the islands).
struct CubeFace {
  Vec3 origin, s, t;
};
inline const CubeFace kCubeFaces[6] = {
    {{-1, -1, 1}, {2, 0, 0}, {0, 2, 0}},  {{1, -1, -1}, {-2, 0, 0}, {0, 2, 0}}, {{1, -1, 1}, {0, 0, -2}, {0, 2, 0}},
    {{-1, -1, -1}, {0, 0, 2}, {0, 2, 0}}, {{-1, 1, 1}, {2, 0, 0}, {0, 0, -2}},  {{-1, -1, -1}, {2, 0, 0}, {0, 0, 2}},
};

inline float islandU(int face, double s) { return static_cast<float>(0.025 + 0.33 * (face % 3) + 0.28 * s); }
inline float islandV(int face, double t) { return static_cast<float>(0.025 + 0.5 * (face / 3) + 0.4 * t); }

// A cube cut into n x n quads per face, vertices shared along the edges and corners; every face
// has its own UVs, so a vertex on an edge has two and a corner vertex three.
inline Mesh islandCube(int n) {
  Mesh m;
  std::map<std::array<long, 3>, std::int32_t> shared;
  for (int f = 0; f < 6; ++f) {
    const CubeFace& face = kCubeFaces[f];
    std::vector<std::int32_t> vertex((n + 1) * (n + 1)), uv((n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j) {
      for (int i = 0; i <= n; ++i) {
        const double s = static_cast<double>(i) / n, t = static_cast<double>(j) / n;
        const Vec3 p{face.origin[0] + s * face.s[0] + t * face.t[0], face.origin[1] + s * face.s[1] + t * face.t[1],
                     face.origin[2] + s * face.s[2] + t * face.t[2]};
        const std::array<long, 3> key{std::lround(p[0] * n), std::lround(p[1] * n), std::lround(p[2] * n)};
        auto found = shared.find(key);
        if (found == shared.end()) {
          found = shared.emplace(key, static_cast<std::int32_t>(m.vertexCount())).first;
          m.positions.insert(m.positions.end(), p.begin(), p.end());
        }
        vertex[j * (n + 1) + i] = found->second;
        uv[j * (n + 1) + i] = static_cast<std::int32_t>(m.u.size());
        m.u.push_back(islandU(f, s));
        m.v.push_back(islandV(f, t));
      }
    }
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const int a = j * (n + 1) + i;
        m.faceCounts.push_back(4);
        for (const int c : {a, a + 1, a + n + 2, a + n + 1}) {
          m.faceVertices.push_back(vertex[c]);
          m.faceUvs.push_back(uv[c]);
        }
      }
    }
  }
  return m;
}

// A sheet symmetric in x whose two halves share one UV layout (u = |x|), as a mirrored model is
// often laid out: the left half's faces have UVs of their own with the same values, mirrored.
struct MirroredSheet {
  Ramp zu{{0.0f, 0.25f, 0.6f, 1.0f}, {0.3, 0.1, 0.5, 0.0}};
  Ramp zv{{0.0f, 0.5f, 1.0f}, {0.0, 0.4, -0.2}};

  Vec3 at(double x, float v) const { return {x, static_cast<double>(v), zu(std::fabs(x)) + zv(v)}; }

  Mesh pre() const {
    Mesh m;
    const std::vector<double> xs = {-1.0, -0.6, -0.25, 0.0, 0.25, 0.6, 1.0};
    const std::size_t w = xs.size();
    for (const float v : zv.cut) {
      for (const double x : xs) {
        addVertex(m, at(x, v), static_cast<float>(std::fabs(x)), v);
      }
    }
    for (std::size_t j = 0; j + 1 < zv.cut.size(); ++j) {
      for (std::size_t i = 0; i + 1 < w; ++i) {
        const auto a = static_cast<std::int32_t>(j * w + i), ww = static_cast<std::int32_t>(w);
        addFace(m, {a, a + 1, a + ww + 1, a + ww});
      }
    }
    return m;
  }

  Mesh base(int n) const {
    Mesh m;
    for (int j = 0; j <= n; ++j) {
      for (int i = 0; i <= 2 * n; ++i) {
        const double x = 0.95 * (static_cast<double>(i) / n - 1.0);
        const float v = 0.05f + 0.9f * static_cast<float>(j) / static_cast<float>(n);
        const float u = static_cast<float>(std::fabs(x));
        addVertex(m, at(static_cast<double>(u) * (x < 0 ? -1.0 : 1.0), v), u, v);
      }
    }
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < 2 * n; ++i) {
        const std::int32_t a = j * (2 * n + 1) + i, w = 2 * n + 1;
        addFace(m, {a, a + 1, a + w + 1});
        addFace(m, {a, a + w + 1, a + w});
      }
    }
    return m;
  }
};

}  // namespace quil::bind::test
