// Seams and shells: a vertex on a seam has one UV per island it borders, and shells laid over one
// another in UV are told apart by position.
#include "bindMeshes.h"

#include <gtest/gtest.h>

namespace quil::bind::test {
namespace {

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
