// Where the face binder's UV search is at its edges: a seam vertex whose first UV names the wrong
// island, UVs on an island's rim rounded to single precision, a gap between islands where the
// nearer island in UV is the farther in 3D, and an upright concave face without UVs.
#include "tests/bind/surfaceMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quil::bind::test {
namespace {

// A seam vertex has one UV per island. Here its first UV (the lower index) lies inside another
// face's island, far from it in 3D, and only its second one at its own place: every UV of the
// vertex is weighed, and the one on its own face wins by position.
TEST(UvSeamTest, EveryUvOfASeamVertexIsWeighed) {
  const Mesh pre = islandCube(1);
  Mesh base;
  const Vec3 p{-1.0 + 2.0 * 0.3, -1.0 + 2.0 * 0.4, 1.0};  // on face 0 (z = 1)
  addVertex(base, p, islandU(5, 0.5), islandV(5, 0.5));   // inside face 5's island (y = -1)
  base.u.push_back(islandU(0, 0.3));
  base.v.push_back(islandV(0, 0.4));
  base.faceCounts = {3, 3};
  base.faceVertices = {0, 0, 0, 0, 0, 0};
  base.faceUvs = {0, 0, 0, 1, 1, 1};
  const PointBinding b = bindToFaces(base, pre, {})[0];
  EXPECT_EQ(BindStatus::ResolvedByPosition, b.status);
  EXPECT_NEAR(0.0, distance(boundPoint(pre, b), p), 1e-6);
}

// A UV on a slanted rim edge of the only triangle, computed in double and rounded to single
// precision as a mesh stores it, lands a hair inside or outside: never a gap.
TEST(UvRimTest, RimUvsRoundedToSinglePrecisionAreInside) {
  Mesh pre;
  const float cu[3] = {0.1f, 0.7f, 0.3f}, cv[3] = {0.1f, 0.2f, 0.9f};
  for (int k = 0; k < 3; ++k) {
    addVertex(pre, {cu[k], cv[k], 0.0}, cu[k], cv[k]);
  }
  addFace(pre, {0, 1, 2});
  Mesh base;
  for (int e = 0; e < 3; ++e) {
    for (int k = 1; k < 17; ++k) {
      const double t = k / 17.0;
      const double u = (1.0 - t) * cu[e] + t * cu[(e + 1) % 3], v = (1.0 - t) * cv[e] + t * cv[(e + 1) % 3];
      addPoint(base, {u, v, 0.0}, static_cast<float>(u), static_cast<float>(v));
    }
  }
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  expectWellFormed(base, pre, bindings);
  for (std::size_t k = 0; k < bindings.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "rim point " << k);
    EXPECT_EQ(BindStatus::InsideFace, bindings[k].status);
    EXPECT_EQ(0.0f, bindings[k].uvGap);
  }
}

// Two islands with a gap between them in UV; the BASE vertex's UV lies in the gap, 0.02 from the
// left island and 0.03 from the right one, and its position at the right island's rim: both lie
// within twice the smaller gap, so 3D decides.
TEST(UvGapTest, IslandsWithinTwiceTheSmallestGapCompeteInThreeD) {
  Mesh pre;
  // Left island u in [0, 0.4] at x in [0, 1]; right island u in [0.45, 0.85] at x in [3, 4].
  addSheet(
      pre, 2,
      [](double s, double t) {
        return Vec3{s, t, 0.0};
      },
      [](double s, double t) {
        return std::array<float, 2>{static_cast<float>(0.4 * s), float(t)};
      });
  addSheet(
      pre, 2,
      [](double s, double t) {
        return Vec3{3.0 + s, t, 0.0};
      },
      [](double s, double t) {
        return std::array<float, 2>{static_cast<float>(0.45 + 0.4 * s), float(t)};
      });
  Mesh base;
  addPoint(base, {3.0, 0.5, 0.0}, 0.42f, 0.5f);
  const PointBinding b = bindToFaces(base, pre, {})[0];
  EXPECT_EQ(BindStatus::OutsideFaces, b.status);
  EXPECT_NEAR(0.0, distance(boundPoint(pre, b), {3.0, 0.5, 0.0}), 1e-6);
}

// Distance in the plane from (x, z) to the region inside a polygon.
double distanceToRegion(const double (&outline)[8][2], double x, double z) {
  bool inside = false;
  double nearest2 = INFINITY;
  for (int i = 0, j = 7; i < 8; j = i++) {
    const double xi = outline[i][0], zi = outline[i][1], xj = outline[j][0], zj = outline[j][1];
    if ((zi > z) != (zj > z) && x < xi + (z - zi) / (zj - zi) * (xj - xi)) inside = !inside;
    const double dx = xj - xi, dz = zj - zi;
    const double t = std::clamp(((x - xi) * dx + (z - zi) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
    const double ex = xi + t * dx - x, ez = zi + t * dz - z;
    nearest2 = std::min(nearest2, ex * ex + ez * ez);
  }
  return inside ? 0.0 : std::sqrt(nearest2);
}

// A concave face standing upright (in the plane y = 0), without UVs: it is cut in the plane it lies
// in, so that its triangles cover the face and nothing else (none spans its notch).
TEST(UprightFaceTest, ConcaveFaceWithoutUvsIsCutInItsOwnPlane) {
  Mesh pre;
  const double outline[8][2] = {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  std::vector<std::int32_t> corners;
  for (const auto& [x, z] : outline) {
    corners.push_back(addVertex(pre, {x, 0.0, z}, 0.0f, 0.0f));
  }
  addFace(pre, corners);
  pre.faceUvs.clear();
  // Points over the face's bounding rectangle, in its plane, without UVs.
  Mesh base;
  for (int j = 0; j < 20; ++j) {
    for (int i = 0; i < 30; ++i) {
      addVertex(base, {0.05 + 0.1 * i, 0.0, 0.05 + 0.1 * j}, 0.0f, 0.0f);
    }
  }
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  expectWellFormed(base, pre, bindings);
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(base.vertexCount()); ++k) {
    const Vec3 p = vertexOf(base, k);
    SCOPED_TRACE(testing::Message() << "point " << p[0] << " " << p[2]);
    EXPECT_EQ(BindStatus::NearestSurface, bindings[k].status);
    EXPECT_NEAR(distanceToRegion(outline, p[0], p[2]), bindings[k].distance, 1e-6);
  }
}

}  // namespace
}  // namespace quil::bind::test
