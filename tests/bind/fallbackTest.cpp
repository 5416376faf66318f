// Vertices that no UV triangle holds: outside every face, without a UV, and beyond the maximum
// distance.
#include "tests/bind/bindMeshes.h"

#include <gtest/gtest.h>

#include <limits>

namespace quil::bind::test {
namespace {

// The unit square in UV, one quad, at height z in 3D (position = (u, v, z)).
void addSquare(Mesh& m, double z) {
  // The face is built from the index of its first corner, so a square can be appended to a mesh
  // that already has vertices: a second one gets a = 4 and the face 4, 5, 6, 7.
  const std::int32_t a = addVertex(m, {0, 0, z}, 0, 0);
  addVertex(m, {1, 0, z}, 1, 0);
  addVertex(m, {1, 1, z}, 1, 1);
  addVertex(m, {0, 1, z}, 0, 1);
  addFace(m, {a, a + 1, a + 2, a + 3});
}

Mesh square() {
  Mesh m;
  addSquare(m, 0.0);
  return m;
}

// One BASE triangle with the given UV on its first vertex; the other two lie inside the square.
Mesh baseWith(const Vec3& p, float u, float v) {
  Mesh m;
  addVertex(m, p, u, v);
  addVertex(m, {0.5, 0.5, p[2]}, 0.5f, 0.5f);
  addVertex(m, {0.5, 0.6, p[2]}, 0.5f, 0.6f);
  // Vertex 0 is the first corner of the only face, so faceUvs[0] is its UV index; tests set that
  // entry to -1 to take the UV away from this vertex alone.
  addFace(m, {0, 1, 2});
  return m;
}

TEST(OutsideTest, BindsToTheNearestPointOfTheNearestTriangle) {
  const Mesh pre = square();
  // The UV lies 0.2 to the right of the square's edge u = 1, and the position lies as far from x =
  // 1. The nearest point is (1, 0.5), so both uvGap and distance come to 0.2.
  const Mesh base = baseWith({1.2, 0.5, 0.0}, 1.2f, 0.5f);
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  expectWellFormed(base, pre, bindings);
  const PointBinding& b = bindings[0];
  EXPECT_EQ(BindStatus::OutsideFaces, b.status);
  EXPECT_NEAR(0.2f, b.uvGap, 1e-6f);
  EXPECT_NEAR(0.0, distance(boundPoint(pre, b), {1.0, 0.5, 0.0}), 1e-6);
  EXPECT_NEAR(0.2, b.distance, 1e-6);
  // A neighbour in the same BASE face that lies inside the square keeps its own status; falling
  // back is decided for each vertex.
  EXPECT_EQ(BindStatus::InsideFace, bindings[1].status);
}

TEST(OutsideTest, ChoosesAmongNearTrianglesByPosition) {
  Mesh pre;
  addSquare(pre, 0.0);
  addSquare(pre, 1.0);
  for (const double z : {0.0, 1.0}) {
    // Both squares cover the same UVs, so each is 0.1 away from (0.5, -0.1) and UV cannot choose
    // between them. The height does: z = 1 must bind to the upper square, though the lower one was
    // added first.
    const Mesh base = baseWith({0.5, -0.1, z}, 0.5f, -0.1f);
    const PointBinding b = bindToFaces(base, pre, {})[0];
    EXPECT_EQ(BindStatus::OutsideFaces, b.status);
    EXPECT_NEAR(0.0, distance(boundPoint(pre, b), {0.5, 0.0, z}), 1e-6) << "z " << z;
  }
}

TEST(OutsideTest, ANearerTriangleInUvWinsOverFarOnes) {
  // A second square far away in UV but nearer in 3D is no candidate.
  Mesh pre = square();
  // This square's edge x = 1.2 runs right through the BASE vertex, at distance 0 in 3D, but its
  // UVs start at u = 5, which is 3.8 away. The first square is only 0.2 away in UV and has to win.
  const std::int32_t a = addVertex(pre, {1.2, 0, 0.0}, 5, 0);
  addVertex(pre, {2, 0, 0}, 6, 0);
  addVertex(pre, {2, 1, 0}, 6, 1);
  addVertex(pre, {1.2, 1, 0}, 5, 1);
  addFace(pre, {a, a + 1, a + 2, a + 3});
  const Mesh base = baseWith({1.2, 0.5, 0.0}, 1.2f, 0.5f);
  const PointBinding b = bindToFaces(base, pre, {})[0];
  EXPECT_EQ(BindStatus::OutsideFaces, b.status);
  EXPECT_NEAR(0.0, distance(boundPoint(pre, b), {1.0, 0.5, 0.0}), 1e-6);
}

TEST(NoUvTest, BindsToTheNearestPointOfPreSurface) {
  const Mesh pre = square();
  Mesh base = baseWith({0.25, 0.5, 3.0}, 0.0f, 0.0f);
  // An index of -1 marks a face corner without a UV. The (0, 0) given to baseWith is still stored
  // but this corner no longer refers to it.
  base.faceUvs[0] = -1;
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  expectWellFormed(base, pre, bindings);
  const PointBinding& b = bindings[0];
  EXPECT_EQ(BindStatus::NearestSurface, b.status);
  // With no UV there is no gap to measure. NaN never equals itself, so this needs isnan and not
  // EXPECT_EQ.
  EXPECT_TRUE(std::isnan(b.uvGap));
  EXPECT_NEAR(0.0, distance(boundPoint(pre, b), {0.25, 0.5, 0.0}), 1e-6);
  EXPECT_NEAR(3.0, b.distance, 1e-6);
}

TEST(NoUvTest, MeshesWithoutUvsBindBySurface) {
  Mesh pre = square();
  pre.faceUvs.clear();
  Mesh base = baseWith({0.9, 1.5, 0.0}, 0.0f, 0.0f);
  base.faceUvs.clear();
  // This becomes vertex 3. Only positions grows, because no UV index is left that could refer to u
  // or v.
  base.positions.insert(base.positions.end(), {0.3, 0.3, -0.5});  // a loose vertex, in no face
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, {});
  expectWellFormed(base, pre, bindings);
  for (const PointBinding& b : bindings) {
    EXPECT_EQ(BindStatus::NearestSurface, b.status);
  }
  // Vertex 0 lies beyond the edge y = 1 and is drawn back from 1.5 to 1.0; the loose vertex moves
  // straight up by 0.5 onto the square.
  EXPECT_NEAR(0.0, distance(boundPoint(pre, bindings[0]), {0.9, 1.0, 0.0}), 1e-6);
  EXPECT_NEAR(0.0, distance(boundPoint(pre, bindings[3]), {0.3, 0.3, 0.0}), 1e-6);
}

struct LimitCase {
  const char* name;
  Vec3 position;  // of BASE vertex 0, whose UV is (0.25, 0.5) unless it has none
  bool hasUv;
  double maxDistance;
  BindStatus expected;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// The square lies at z = 0 and x and y fall within it, so z is the distance: 1.5 is within a limit
// of 2, 2.5 is beyond it, and exactly 2.0 still binds. A NaN coordinate gives a distance that
// compares false with every limit, and the last case fixes that this counts as beyond.
const LimitCase kLimitCases[] = {
    {"InsideWithinLimit", {0.25, 0.5, 1.5}, true, 2.0, BindStatus::InsideFace},
    {"InsideBeyondLimit", {0.25, 0.5, 2.5}, true, 2.0, BindStatus::Unbound},
    {"InsideAtLimit", {0.25, 0.5, 2.0}, true, 2.0, BindStatus::InsideFace},
    {"NoUvWithinLimit", {0.25, 0.5, 1.5}, false, 2.0, BindStatus::NearestSurface},
    {"NoUvBeyondLimit", {0.25, 0.5, 2.5}, false, 2.0, BindStatus::Unbound},
    {"ZeroLimitOnTheSurface", {0.25, 0.5, 0.0}, true, 0.0, BindStatus::InsideFace},
    {"PositionNotANumber", {0.25, std::numeric_limits<double>::quiet_NaN(), 0.0}, true, 2.0, BindStatus::Unbound},
};

class MaxDistanceTest : public testing::TestWithParam<LimitCase> {};

TEST_P(MaxDistanceTest, LeavesFarVerticesUnbound) {
  const LimitCase& c = GetParam();
  const Mesh pre = square();
  Mesh base = baseWith(c.position, 0.25f, 0.5f);
  // Without its UV the vertex is bound by position alone, and the same limit must hold on that
  // path.
  if (!c.hasUv) {
    base.faceUvs[0] = -1;
  }
  FaceBindOptions options;
  options.maxDistance = c.maxDistance;
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, options);
  expectWellFormed(base, pre, bindings);
  // The second expectation covers the NaN position too: with no limit set, its UV is enough to
  // bind it.
  EXPECT_EQ(c.expected, bindings[0].status);
  // Without a limit every vertex is bound, however far.
  EXPECT_NE(BindStatus::Unbound, bindToFaces(base, pre, {})[0].status);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Limits, MaxDistanceTest, testing::ValuesIn(kLimitCases),
                         [](const testing::TestParamInfo<LimitCase>& c) { return c.param.name; });

}  // namespace
}  // namespace quil::bind::test
