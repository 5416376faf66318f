// OUT's normals recomputed from the deformed faces, as written into BASE's vn lines.
#include "tools/io/objNormals.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/cylinderObj.h"
#include "tools/io/objReader.h"
#include "tools/io/objWriter.h"

namespace {

using quil::io::ObjMesh;
using quil::test::Cylinder;
using quil::test::Point;

// A helper that returns a value can't use ASSERT, so after a failed read the test goes on with the
// mesh as it is, and the failure stands in the report.
ObjMesh parseOk(const std::string& text) {
  ObjMesh mesh;
  std::string error;
  EXPECT_TRUE(quil::io::parseObj(text, "base.obj", mesh, error)) << error;
  return mesh;
}

// The text of base written with these positions and the normals recomputed from them.
std::string withNormals(ObjMesh& base, const std::vector<double>& positions) {
  // The faces are taken first, then the normals are computed from them and the given positions,
  // and the writer gets both lists. Nothing is replaced besides these numbers.
  const quil::io::NormalFaces faces = quil::io::takeNormalFaces(base);
  std::vector<double> normals;
  quil::io::recomputeNormals(faces, positions, normals);
  return quil::io::writeObj(base, {.positions = positions, .normals = normals, .replacements = {}});
}

TEST(ObjNormalsTest, BentCylinderNormalsFollowTheFaces) {
  const Cylinder cylinder;
  ObjMesh base = parseOk(cylinder.obj(cylinder.points));
  const std::vector<Point> bent = cylinder.bent();
  std::vector<double> positions;
  // The writer wants one flat list of x y z, vertex after vertex.
  for (const Point& p : bent) positions.insert(positions.end(), p.begin(), p.end());
  const std::string out = withNormals(base, positions);

  const std::vector<std::string> lines = quil::test::normalLines(out);
  const std::vector<Point> expected = cylinder.normalsAt(bent);
  ASSERT_EQ(expected.size(), lines.size());
  // The last normal is used by no corner.
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    const Point n = quil::test::numbersOf(lines[k]);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(expected[k][axis], n[axis], 1e-12) << lines[k] << ", normal " << k;
  }
  // With no face to compute it from, that normal must come back with its old bytes.
  EXPECT_EQ(quil::test::normalLines(cylinder.obj(cylinder.points)).back(), lines.back());
}

struct NormalsCase {
  const char* name;
  const char* vertices;
  const char* before;  // BASE's vn lines
  const char* faces;
  const char* after;  // OUT's
};

void PrintTo(const NormalsCase& c, std::ostream* os) { *os << c.name; }

// A triangle of area 3 facing +z and a square of area 4 facing +y, sharing the first vertex.
constexpr const char* kTwoFaces = "v 0 0 0\nv 3 0 0\nv 0 2 0\nv 0 0 2\nv 2 0 2\nv 2 0 0\n";
// A 2 by 1 rectangle whose corners run counter-clockwise seen from +z, so 1 2 3 4 gives the normal
// 0 0 1 and 1 4 3 2 gives 0 0 -1.
constexpr const char* kQuad = "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\n";

// Faces count by their area, once each. In SharedNormalAddsEachFaceOnce, area 3 along z and area 4
// along y add up to (0, 4, 3) of length 5, hence 0 0.8 0.6; counting per corner would give 9 and
// 16 instead. In HugeFiniteSumHasADirection the sum is about 1e308: it is finite, but its square
// is not, so the length can't come from plain squares. With edges of 1e+308 the product itself
// overflows, and the old line stays.
const NormalsCase kNormalsCases[] = {
    {"OnlyTheNumbersChange", kQuad, "vn  9\t9 9 # up\r\n", "f 1//1 2//1 3//1 4//1\n", "vn  0\t0 1 # up\r\n"},
    {"SharedNormalAddsEachFaceOnce", kTwoFaces, "vn 1 0 0\n", "f 1//1 2//1 3//1\nf 1//1 4//1 5//1 6//1\n",
     "vn 0 0.8 0.6\n"},
    {"HardEdgeStaysHard", kTwoFaces, "vn 1 0 0\nvn 1 0 0\n", "f 1//1 2//1 3//1\nf 1//2 4//2 5//2 6//2\n",
     "vn 0 0 1\nvn 0 1 0\n"},
    {"UnusedKeepsItsBytes", kQuad, "vn 5 5 5\nvn  1.50  2 3 # spare\n", "f 1//1 2//1 3//1 4//1\n",
     "vn 0 0 1\nvn  1.50  2 3 # spare\n"},
    {"ZeroAreaKeepsItsBytes", "v 0 0 0\nv 1 1 1\nv 2 2 2\n", "vn 0.30 0.3 0.3\n", "f 1//1 2//1 3//1\n",
     "vn 0.30 0.3 0.3\n"},
    {"ZeroSumKeepsItsBytes", kQuad, "vn 0 0 1.0\n", "f 1//1 2//1 3//1\nf 3//1 2//1 1//1\n", "vn 0 0 1.0\n"},
    {"NotFiniteSumKeepsItsBytes", "v 0 0 0\nv 1e+308 0 0\nv 0 1e+308 0\n", "vn 0 0 1.0\n", "f 1//1 2//1 3//1\n",
     "vn 0 0 1.0\n"},
    {"HugeFiniteSumHasADirection", "v 0 0 0\nv 1e+154 0 0\nv 0 1e+154 0\n", "vn 1 0 0\n", "f 1//1 2//1 3//1\n",
     "vn 0 0 1\n"},
    {"ShortLineKeepsItsBytes", kQuad, "vn 1 # short\n", "f 1//1 2//1 3//1 4//1\n", "vn 1 # short\n"},
    {"RelativeIndices", kQuad, "vn 5 5 5\nvn 7 7 7\n", "f 1//-1 2//-1 3//-1 4//-1\n", "vn 5 5 5\nvn 0 0 1\n"},
    {"CornersWithoutNormalAddNothing", kQuad, "vn 5 5 5\n", "f 1 2 3 4\nf 1//1 4//1 3//1 2//1\n", "vn 0 0 -1\n"},
};

class ObjNormalsCaseTest : public testing::TestWithParam<NormalsCase> {};

TEST_P(ObjNormalsCaseTest, WritesTheNormalOrKeepsItsBytes) {
  const NormalsCase& c = GetParam();
  ObjMesh base = parseOk(std::string(c.vertices) + c.before + c.faces);
  // A copy, since withNormals gets base by a reference it may change.
  const std::vector<double> positions = base.positions;
  // The whole output is compared, so the v and f lines have to come back byte for byte too.
  EXPECT_EQ(std::string(c.vertices) + c.after + c.faces, withNormals(base, positions));
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjNormalsCaseTest, testing::ValuesIn(kNormalsCases),
                         [](const testing::TestParamInfo<NormalsCase>& test) { return std::string(test.param.name); });

}  // namespace
