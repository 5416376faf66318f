// The truth the goal is measured against: the closest point on the vertex's own UV island, found by brute force.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include "tools/io/objReader.h"
#include "tests/goal/surfaceTruth.h"

namespace {

using namespace quil::goal;

// Island A: a unit square at z = 0 (triangles 0 and 1), UVs in [0, 0.4]^2. Island B: one triangle 0.01 above
// it (triangle 2), UVs in [0.6, 1] x [0, 0.4].
constexpr const char* kPre =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 0 0.01\nv 1 0 0.01\nv 0 1 0.01\n"
    "vt 0 0\nvt 0.4 0\nvt 0 0.4\nvt 0.4 0.4\nvt 0.6 0\nvt 1 0\nvt 0.6 0.4\n"
    "f 1/1 2/2 3/3\nf 2/2 4/4 3/3\nf 5/5 6/6 7/7\n";

struct TruthCase {
  const char* name;
  double x, y, z, u, v;
  int triangle;
  double distance;
};

void PrintTo(const TruthCase& c, std::ostream* os) { *os << c.name; }

const TruthCase kTruthCases[] = {
    // the other piece is nearer in 3D, the UV says this one
    {"OwnIslandOverNearerOther", 0.2, 0.2, 0.02, 0.08, 0.08, 0, 0.02},
    {"IslandChosenByUv", 0.2, 0.2, -0.05, 0.7, 0.1, 2, 0.06},
    // the UV lies in triangle 0; within the piece the position decides
    {"ClosestPointOfTheIsland", 0.9, 0.9, 0.001, 0.04, 0.04, 1, 0.001},
    // a UV outside every triangle takes the piece nearest in UV
    {"NearestIslandInUvWhenOutside", 0.2, 0.2, 0.5, 0.45, 0.9, 0, 0.5},
};

quil::io::ObjMesh parse(const std::string& text) {
  quil::io::ObjMesh mesh;
  std::string error;
  EXPECT_TRUE(quil::io::parseObj(text, "mesh.obj", mesh, error, {.keepText = false})) << error;
  return mesh;
}

class SurfaceTruthTest : public ::testing::TestWithParam<TruthCase> {};

TEST_P(SurfaceTruthTest, BindsToTheClosestPointOfItsIsland) {
  const TruthCase& c = GetParam();
  std::ostringstream base;
  for (int k = 0; k < 3; ++k) base << "v " << c.x << ' ' << c.y << ' ' << c.z << "\n";
  base << "vt " << c.u << ' ' << c.v << "\nf 1/1 2/1 3/1\n";
  const quil::io::ObjMesh pre = parse(kPre);
  const PreTriangles tris = preTriangles(pre, PieceRule::UvIsland);
  const std::vector<TruthPoint> truth = truthBinding(parse(base.str()), pre, tris);
  ASSERT_EQ(3u, truth.size());
  EXPECT_EQ(c.triangle, truth[0].triangle);
  EXPECT_NEAR(c.distance, truth[0].distance, 1e-9);
  const Vec3 p = pointOn(pre.positions, tris, truth[0].triangle, truth[0].weights);
  EXPECT_NEAR(c.distance, std::hypot(p[0] - c.x, p[1] - c.y, p[2] - c.z), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, SurfaceTruthTest, ::testing::ValuesIn(kTruthCases),
                         [](const ::testing::TestParamInfo<TruthCase>& param) {
                           return std::string(param.param.name);
                         });

// Two triangles of a square in UV islands of their own, joined by the seam along the diagonal.
constexpr const char* kSeamPre =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
    "vt 0 0\nvt 0.4 0\nvt 0 0.4\nvt 0.6 0\nvt 1 0\nvt 0.6 0.4\n"
    "f 1/1 2/2 3/3\nf 2/4 4/5 3/6\n";

TEST(SurfaceTruthPieces, SeamSplitsIslandsButNotTheMesh) {
  const quil::io::ObjMesh pre = parse(kSeamPre);
  // the UV lies in the first triangle, the position above the second
  const quil::io::ObjMesh base = parse("v 0.9 0.9 0.01\nv 0.9 0.9 0.01\nv 0.9 0.9 0.01\nvt 0.05 0.05\nf 1/1 2/1 3/1\n");
  const PreTriangles islands = preTriangles(pre, PieceRule::UvIsland);
  const PreTriangles pieces = preTriangles(pre, PieceRule::SharedVertices);
  EXPECT_NE(islands.piece[0], islands.piece[1]);
  EXPECT_EQ(pieces.piece[0], pieces.piece[1]);
  EXPECT_EQ(0, truthBinding(base, pre, islands)[0].triangle);
  const TruthPoint across = truthBinding(base, pre, pieces)[0];
  EXPECT_EQ(1, across.triangle);
  EXPECT_NEAR(0.01, across.distance, 1e-9);
}

}  // namespace
