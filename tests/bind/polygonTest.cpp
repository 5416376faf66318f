// Polygons are cut inside their own outline: concave ones by ear clipping, n-gons whole.
#include "tests/bind/bindMeshes.h"

#include "bind/triangulatePolygon.h"

#include <gtest/gtest.h>

#include <numbers>

namespace quil::bind::test {
namespace {

using detail::LocalTriangle;
using detail::Point2;

struct PolygonCase {
  const char* name;
  std::vector<Point2> corners;
  // Turns on the area checks. It is also false for the straight line, which has no area to cover,
  // and for the 402-corner comb, whose fan does not follow the outline.
  bool simple;  // does not cross itself
};

void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

// Takes its argument by value, so the shared outline stays as it was and the same shape can be
// tested in both turning directions.
std::vector<Point2> reversed(std::vector<Point2> p) {
  std::reverse(p.begin(), p.end());
  return p;
}

// These outlines are built at run time in order of definition. They must stay above kPolygons and
// kFacePoints, which copy them during their own construction.
const std::vector<Point2> kLShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// The L again, from a corner whose fan would leave the outline.
const std::vector<Point2> kNotchAtFirst = {{2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}};
const std::vector<Point2> kComb = {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1},
                                   {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// A circle of n corners.
std::vector<Point2> circle(int n) {
  std::vector<Point2> p;
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * std::numbers::pi * k / n;
    p.push_back({std::cos(a), std::sin(a)});
  }
  return p;
}

// A comb of `teeth` teeth, four corners a tooth and two for its back.
std::vector<Point2> comb(int teeth) {
  std::vector<Point2> p = {{0, 0}, {2.0 * teeth, 0}};
  for (int k = teeth - 1; k >= 0; --k) {
    // Teeth are added from right to left to continue the turn from (2 * teeth, 0), and k = 0 ends
    // at (0, 1), just above the start. That makes 2 + 4 * teeth corners: 62 for 15 teeth, 402 for
    // 100.
    p.insert(p.end(), {{2.0 * k + 2, 2}, {2.0 * k + 1, 2}, {2.0 * k + 1, 1}, {2.0 * k, 1}});
  }
  return p;
}

const PolygonCase kPolygons[] = {
    {"Triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
    {"ConvexOctagon", {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}}, true},
    {"ConvexWithStraightCorners", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}}, true},
    {"LShape", kLShape, true},
    {"LShapeClockwise", reversed(kLShape), true},
    {"NotchAtFirstCorner", kNotchAtFirst, true},
    {"NotchAtFirstCornerClockwise", reversed(kNotchAtFirst), true},
    {"Comb", kComb, true},
    {"ConcaveWithStraightCorners", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, true},
    {"BowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
    {"Pentagram", {{0, 3}, {2, -3}, {-3, 1}, {3, 1}, {-2, -3}}, false},
    {"AllOnOneLine", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false},
    {"ConvexOf300Corners", circle(300), true},
    {"ConcaveOf62Corners", comb(15), true},
    // Beyond the ear clipping's limit a concave polygon is cut as a fan: still n - 2 triangles.
    {"ConcaveOf402Corners", comb(100), false},
};

// Twice the signed area, summed edge by edge, with j starting at the last corner so that the
// closing edge counts. For (0, 0), (1, 0), (0, 1) only the edge from (1, 0) to (0, 1) adds
// anything, (1 - 0) * (1 + 0) = 1; counterclockwise outlines come out positive.
double area2(const std::vector<Point2>& p) {
  double a = 0.0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    a += (p[j].x - p[i].x) * (p[j].y + p[i].y);
  }
  return a;
}

class PolygonTest : public testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonTest, CutsIntoTrianglesInsideTheOutline) {
  const PolygonCase& c = GetParam();
  std::vector<LocalTriangle> triangles;
  detail::triangulatePolygon(c.corners, triangles);
  // The count holds for every outline, also crossing and flat ones: 8 corners give 6 triangles.
  ASSERT_EQ(c.corners.size() - 2, triangles.size());
  for (const LocalTriangle& t : triangles) {
    // The triangles index the outline's own corners, from 0 to n - 1. These are ASSERTs because
    // the area check below uses the indices to read corners.
    for (const std::int32_t k : t) {
      ASSERT_LE(0, k);
      ASSERT_GT(static_cast<std::int32_t>(c.corners.size()), k);
    }
  }
  if (!c.simple) {
    return;
  }
  // Triangles all turning the outline's way whose areas add up to the outline's cover it once.
  const double orientation = area2(c.corners) > 0.0 ? 1.0 : -1.0;
  double sum = 0.0;
  for (const LocalTriangle& t : triangles) {
    // Multiplying by the orientation makes a triangle that turns with the outline positive,
    // whether that is clockwise or not. Zero is allowed, since straight corners can give flat
    // triangles.
    const double a = detail::cross(c.corners[t[0]], c.corners[t[1]], c.corners[t[2]]) * orientation;
    EXPECT_GE(a, 0.0);
    sum += a;
  }
  // Both sides are twice the area, 6 for the L shape. The tolerance grows with the sum, so large
  // combs and small triangles are held to the same relative error.
  EXPECT_NEAR(std::fabs(area2(c.corners)), sum, 1e-12 * sum);
}

TEST_P(PolygonTest, CutsTheSameWayEveryTime) {
  std::vector<LocalTriangle> first, second;
  detail::triangulatePolygon(GetParam().corners, first);
  detail::triangulatePolygon(GetParam().corners, second);
  // The order of the triangles has to match as well, not just the set of them.
  EXPECT_EQ(first, second);
}

INSTANTIATE_TEST_SUITE_P(Polygons, PolygonTest, testing::ValuesIn(kPolygons),
                         [](const testing::TestParamInfo<PolygonCase>& c) { return c.param.name; });

// One flat PRE face with the given outline, position = (u, v, 0).
Mesh flatFace(const std::vector<Point2>& outline) {
  Mesh m;
  std::vector<std::int32_t> corners;
  for (const Point2& p : outline) {
    // Position and UV are the same point, so the 3D point a vertex is bound to shows directly
    // where it was placed in UV.
    corners.push_back(addVertex(m, {p.x, p.y, 0.0}, static_cast<float>(p.x), static_cast<float>(p.y)));
  }
  addFace(m, corners);
  return m;
}

struct FacePointCase {
  const char* name;
  std::vector<Point2> outline;
  Point2 uv;
  BindStatus expected;
  Point2 boundAt;
};

void PrintTo(const FacePointCase& c, std::ostream* os) { *os << c.name; }

const FacePointCase kFacePoints[] = {
    {"LShapeArm", kLShape, {1.8, 0.5}, BindStatus::InsideFace, {1.8, 0.5}},
    {"LShapeNotch", kLShape, {1.4, 1.7}, BindStatus::OutsideFaces, {1.0, 1.7}},
    {"NotchAtFirstCornerInside", kNotchAtFirst, {0.9, 1.8}, BindStatus::InsideFace, {0.9, 1.8}},
    {"NotchAtFirstCornerNotch", kNotchAtFirst, {1.1, 1.7}, BindStatus::OutsideFaces, {1.0, 1.7}},
    {"CombTooth", kComb, {2.5, 1.9}, BindStatus::InsideFace, {2.5, 1.9}},
    {"CombGap", kComb, {3.3, 1.9}, BindStatus::OutsideFaces, {3.0, 1.9}},
    {"OctagonCentre",
     {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}},
     {1.5, 1.5},
     BindStatus::InsideFace,
     {1.5, 1.5}},
};

class NgonFaceTest : public testing::TestWithParam<FacePointCase> {};

TEST_P(NgonFaceTest, BindsWithinTheFace) {
  const FacePointCase& c = GetParam();
  const Mesh pre = flatFace(c.outline);
  Mesh base;
  addVertex(base, {c.uv.x, c.uv.y, 0.0}, static_cast<float>(c.uv.x), static_cast<float>(c.uv.y));
  // One face that uses the single vertex three times has no area, but it is what ties the vertex
  // to its UV.
  base.faceCounts = {3};
  base.faceVertices = {0, 0, 0};
  base.faceUvs = {0, 0, 0};
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  expectWellFormed(base, pre, bindings);
  EXPECT_EQ(c.expected, bindings[0].status);
  // The UVs are stored as floats, so a value such as 1.8 is slightly rounded and the bound point
  // can only match within a tolerance.
  EXPECT_NEAR(0.0, distance(boundPoint(pre, bindings[0]), {c.boundAt.x, c.boundAt.y, 0.0}), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Faces, NgonFaceTest, testing::ValuesIn(kFacePoints),
                         [](const testing::TestParamInfo<FacePointCase>& c) { return c.param.name; });

}  // namespace
}  // namespace quil::bind::test
