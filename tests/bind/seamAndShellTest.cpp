// Seams and shells: a vertex on a seam has one UV per island it borders, and shells laid over one
// another in UV are told apart by position.
#include "tests/bind/bindMeshes.h"

#include <gtest/gtest.h>

namespace quil::bind::test {
namespace {

TEST(SeamTest, CubeWithSixIslandsBindsEveryVertexOnItsOwnFaces) {
  const Mesh pre = islandCube(1);
  const Mesh base = islandCube(5);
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
  const Mesh pre = islandCube(1);
  const Mesh base = islandCube(2);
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

TEST(ShellTest, StackedShellsAreResolvedByPosition) {
  const MirroredSheet sheet;
  const Mesh pre = sheet.pre();
  const Mesh base = sheet.base(8);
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
  const Mesh pre = sheet.pre();
  Mesh base = sheet.base(4);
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

namespace quil::bind::test {
namespace {

// Every face of an n x n grid carries the whole texture: UVs (0, 0), (1, 0), (1, 1), (0, 1), as
// tiled game assets often do. Face (i, j) is the parallelogram over [i, i+1] x [j, j+1] at height
// rising from zigzag(i) to zigzag(i + 1), so each UV names one point on every face.
double zigzag(int i) { return 0.4 * (i % 3) - 0.1 * (i % 2); }

Mesh tiledGrid(int n) {
  Mesh m;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const auto first = static_cast<std::int32_t>(m.vertexCount());
      for (const auto& [di, dj] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        addVertex(m, {static_cast<double>(i + di), static_cast<double>(j + dj), zigzag(i + di)}, static_cast<float>(di),
                  static_cast<float>(dj));
      }
      addFace(m, {first, first + 1, first + 2, first + 3});
    }
  }
  return m;
}

Vec3 onTile(int i, int j, double s, double t) { return {i + s, j + t, zigzag(i) + (zigzag(i + 1) - zigzag(i)) * s}; }

struct TiledCase {
  const char* name;
  int n;          // faces per side
  double offset;  // largest distance of the BASE vertices from the surface, up or down
  float reach;    // BASE UVs reach this far outside [0, 1]
};

void PrintTo(const TiledCase& c, std::ostream* os) { *os << c.name; }

const TiledCase kTiledCases[] = {
    {"FewTilesOnTheSurface", 4, 0.0, 0.0f},      {"FewTilesOffTheSurface", 4, 0.3, 0.0f},
    {"FewTilesBeyondTheTexture", 4, 0.1, 0.15f}, {"ManyTilesOnTheSurface", 40, 0.0, 0.0f},
    {"ManyTilesOffTheSurface", 40, 0.3, 0.0f},   {"ManyTilesBeyondTheTexture", 40, 0.1, 0.15f},
};

class TiledTest : public testing::TestWithParam<TiledCase> {};

TEST_P(TiledTest, NearestOfAllStackedFacesIsTaken) {
  const TiledCase& c = GetParam();
  const Mesh pre = tiledGrid(c.n);
  Mesh base;
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> tile(0, c.n - 1);
  std::uniform_real_distribution<float> local(0.02f - c.reach, 0.98f + c.reach);
  std::uniform_real_distribution<double> off(-c.offset, c.offset);
  for (int k = 0; k < 300; ++k) {
    const float s = local(rng), t = local(rng);
    Vec3 p = onTile(tile(rng), tile(rng), s, t);
    p[2] += off(rng);
    const std::int32_t v = addVertex(base, p, s, t);
    addFace(base, {v, v, v});
  }
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  expectWellFormed(base, pre, bindings);
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(base.vertexCount()); ++k) {
    const Vec3 p = vertexOf(base, k);
    // Every face's nearest point to the UV, on the unit square of UVs.
    const double s = std::clamp(static_cast<double>(base.u[k]), 0.0, 1.0);
    const double t = std::clamp(static_cast<double>(base.v[k]), 0.0, 1.0);
    const bool inside = s == base.u[k] && t == base.v[k];
    double nearest = INFINITY;
    for (int j = 0; j < c.n; ++j) {
      for (int i = 0; i < c.n; ++i) {
        nearest = std::min(nearest, distance(p, onTile(i, j, s, t)));
      }
    }
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k << " at UV " << base.u[k] << " " << base.v[k]);
    // Within the rounding of single-precision weights at coordinates up to n.
    const double rounding = 4e-7 * (c.n + 1);
    if (inside) {
      EXPECT_EQ(BindStatus::ResolvedByPosition, bindings[k].status);
      EXPECT_NEAR(nearest, bindings[k].distance, rounding);
    } else {
      // Outside, a point a little farther in UV may win by being nearer in 3D.
      EXPECT_EQ(BindStatus::OutsideFaces, bindings[k].status);
      EXPECT_LE(bindings[k].distance, nearest + rounding);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tiles, TiledTest, testing::ValuesIn(kTiledCases),
                         [](const testing::TestParamInfo<TiledCase>& c) { return c.param.name; });

}  // namespace
}  // namespace quil::bind::test
