// Seams and shells: a vertex on a seam has one UV per island it borders, and shells laid over one
// another in UV are told apart by position.
#include "bindMeshes.h"

#include <gtest/gtest.h>

#include <map>

namespace quil::bind::test {
namespace {

// Face f of the cube [-1, 1]^3: a corner and two edge directions, and its island's place in UV (a
// 3 x 2 layout with gaps between the islands).
struct CubeFace {
  Vec3 origin, s, t;
};
const CubeFace kCubeFaces[6] = {
    {{-1, -1, 1}, {2, 0, 0}, {0, 2, 0}},  {{1, -1, -1}, {-2, 0, 0}, {0, 2, 0}},
    {{1, -1, 1}, {0, 0, -2}, {0, 2, 0}},  {{-1, -1, -1}, {0, 0, 2}, {0, 2, 0}},
    {{-1, 1, 1}, {2, 0, 0}, {0, 0, -2}},  {{-1, -1, -1}, {2, 0, 0}, {0, 0, 2}},
};

float islandU(int face, double s) { return static_cast<float>(0.025 + 0.33 * (face % 3) + 0.28 * s); }
float islandV(int face, double t) { return static_cast<float>(0.025 + 0.5 * (face / 3) + 0.4 * t); }

// A cube cut into n x n quads per face, vertices shared along the edges and corners; every face
// has its own UVs, so a vertex on an edge has two and a corner vertex three.
BindMesh islandCube(int n) {
  BindMesh m;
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

TEST(SeamTest, CubeWithSixIslandsBindsEveryVertexOnItsOwnFaces) {
  const BindMesh pre = islandCube(1);
  const BindMesh base = islandCube(5);
  ASSERT_EQ(8u, pre.vertexCount());
  ASSERT_EQ(152u, base.vertexCount());
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  expectWellFormed(base, pre, bindings);
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(base.vertexCount()); ++k) {
    const PointBinding& b = bindings[k];
    const Vec3 p = vertexOf(base, k);
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k << " at " << p[0] << " " << p[1] << " " << p[2]);
    EXPECT_EQ(BindStatus::InsideFace, b.status);
    EXPECT_NEAR(0.0, distance(boundPoint(pre, b), p), 1e-6);
    // No weight reaches a PRE vertex off any cube face the vertex lies on: nothing is torn.
    const std::int32_t corners[3] = {b.a, b.b, b.c};
    const float weights[3] = {b.wa, b.wb, b.wc};
    for (int c = 0; c < 3; ++c) {
      if (weights[c] < 1e-6f) {
        continue;
      }
      const Vec3 q = vertexOf(pre, corners[c]);
      for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(p[axis]) == 1.0) {
          EXPECT_EQ(p[axis], q[axis]) << "corner " << c << " axis " << axis;
        }
      }
    }
  }
}

TEST(SeamTest, CubeCornerBindsToItsOwnCornerFromAnyIsland) {
  const BindMesh pre = islandCube(1);
  const BindMesh base = islandCube(2);
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(base.vertexCount()); ++k) {
    const Vec3 p = vertexOf(base, k);
    if (std::fabs(p[0]) != 1.0 || std::fabs(p[1]) != 1.0 || std::fabs(p[2]) != 1.0) {
      continue;
    }
    const PointBinding& b = bindings[k];
    const std::int32_t corners[3] = {b.a, b.b, b.c};
    const float weights[3] = {b.wa, b.wb, b.wc};
    for (int c = 0; c < 3; ++c) {
      if (weights[c] != 0.0f) {
        EXPECT_EQ(1.0f, weights[c]);
        EXPECT_EQ(0.0, distance(vertexOf(pre, corners[c]), p));
      }
    }
  }
}

// A sheet symmetric in x whose two halves share one UV layout (u = |x|), as a mirrored model is
// often laid out: the left half's faces have UVs of their own with the same values, mirrored.
struct MirroredSheet {
  Ramp zu{{0.0f, 0.25f, 0.6f, 1.0f}, {0.3, 0.1, 0.5, 0.0}};
  Ramp zv{{0.0f, 0.5f, 1.0f}, {0.0, 0.4, -0.2}};

  Vec3 at(double x, float v) const { return {x, static_cast<double>(v), zu(std::fabs(x)) + zv(v)}; }

  BindMesh pre() const {
    BindMesh m;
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

  BindMesh base(int n) const {
    BindMesh m;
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

TEST(ShellTest, StackedShellsAreResolvedByPosition) {
  const MirroredSheet sheet;
  const BindMesh pre = sheet.pre();
  const BindMesh base = sheet.base(8);
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  expectWellFormed(base, pre, bindings);
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(base.vertexCount()); ++k) {
    const PointBinding& b = bindings[k];
    const Vec3 p = vertexOf(base, k);
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k << " at x " << p[0]);
    EXPECT_EQ(p[0] == 0.0 ? BindStatus::InsideFace : BindStatus::ResolvedByPosition, b.status);
    EXPECT_NEAR(0.0, distance(boundPoint(pre, b), p), 1e-6);
    for (const std::int32_t c : {b.a, b.b, b.c}) {
      EXPECT_GE(vertexOf(pre, c)[0] * p[0], 0.0) << "bound across the mirror";
    }
  }
}

TEST(ShellTest, StackedShellsAreResolvedByPositionAlsoOffTheSurface) {
  const MirroredSheet sheet;
  const BindMesh pre = sheet.pre();
  BindMesh base = sheet.base(4);
  for (std::size_t k = 0; k < base.vertexCount(); ++k) {
    base.positions[3 * k + 2] += 0.05;
  }
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(base.vertexCount()); ++k) {
    const PointBinding& b = bindings[k];
    const Vec3 p = vertexOf(base, k);
    EXPECT_NEAR(0.05, b.distance, 1e-6);
    for (const std::int32_t c : {b.a, b.b, b.c}) {
      EXPECT_GE(vertexOf(pre, c)[0] * p[0], 0.0) << "BASE vertex " << k;
    }
  }
}

}  // namespace
}  // namespace quil::bind::test
