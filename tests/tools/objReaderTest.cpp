/*
 * Checks the lists, spans and messages that come from reading OBJ text, against values written out
 * by hand. Most tests pass a string to parseObj, through parseOk where the text is sound; the last
 * ones write a file and go through readObj, which adds the path to the messages and reports files
 * it can't read. The face and error tables run as parameterized tests, and the face cases are
 * appended to one shared square, so their indices depend on its counts. Expected indices start at
 * 0 while those in the text start at 1.
 */
#include "tools/io/objReader.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>

#include "tests/tools/scratchDir.h"

namespace {

using quil::io::ObjMesh;
using quil::io::parseObj;

// A unit square's four corners with texture coordinates and one normal; cases append their faces.
constexpr const char* kSquare =
    "v 0 0 0\n"
    "v 1 0 0\n"
    "v 1 1 0\n"
    "v 0 1 0\n"
    "vt 0 0\n"
    "vt 1 0\n"
    "vt 1 1\n"
    "vt 0 1\n"
    "vn 0 0 1\n";

// EXPECT and not ASSERT, because a function that returns a value can't be left by ASSERT. After a
// failure the caller's own checks run on the mesh as it stands.
ObjMesh parseOk(const std::string& text) {
  ObjMesh mesh;
  std::string error;
  EXPECT_TRUE(parseObj(text, "t.obj", mesh, error)) << error;
  return mesh;
}

// The expected lists hold one entry per corner, faces one after another, with counts telling how
// many corners belong to each face. A corner without a texture coordinate or normal has -1.
struct FaceCase {
  const char* name;
  const char* faces;
  std::vector<std::int32_t> counts;
  std::vector<std::int32_t> vertices;
  std::vector<std::int32_t> uvs;
  std::vector<std::int32_t> normals;  // empty when no corner has one
};

// Names the case in test listings.
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

// Relative indices count back from what has been read at that line: with the square's four
// vertices, -1 is index 3, and after one more v line it is 4. Absolute ones may name a vertex that
// comes later, as in ForwardReference. The normals list stays empty until a corner has a normal;
// then it covers the earlier corners too, which get -1, as NormalAfterCornersWithout shows.
const FaceCase kFaceCases[] = {
    {"VertexOnly", "f 1 2 3\n", {3}, {0, 1, 2}, {-1, -1, -1}, {}},
    {"VertexUv", "f 1/1 2/2 3/3\n", {3}, {0, 1, 2}, {0, 1, 2}, {}},
    {"VertexUvNormal", "f 1/4/1 2/3/1 3/2/1\n", {3}, {0, 1, 2}, {3, 2, 1}, {0, 0, 0}},
    {"VertexNormal", "f 1//1 2//1 3//1\n", {3}, {0, 1, 2}, {-1, -1, -1}, {0, 0, 0}},
    {"MixedUvAndNone", "f 1/1 2 3//1 4/4/1\n", {4}, {0, 1, 2, 3}, {0, -1, -1, 3}, {-1, -1, 0, 0}},
    {"Quad", "f 1/1 2/2 3/3 4/4\n", {4}, {0, 1, 2, 3}, {0, 1, 2, 3}, {}},
    {"Pentagon", "f 1 2 3 4 1\n", {5}, {0, 1, 2, 3, 0}, {-1, -1, -1, -1, -1}, {}},
    {"DegenerateRepeatsVertex", "f 1 2 2\n", {3}, {0, 1, 1}, {-1, -1, -1}, {}},
    {"Relative", "f -4/-4 -3/-3 -2/-2\n", {3}, {0, 1, 2}, {0, 1, 2}, {}},
    {"RelativeNormal", "f -1//-1 -2//-1 -3//-1\n", {3}, {3, 2, 1}, {-1, -1, -1}, {0, 0, 0}},
    {"RelativeAfterMoreVertices",
     "f -1 -2 -3\nv 2 2 0\nf -1 -2 -3\n",
     {3, 3},
     {3, 2, 1, 4, 3, 2},
     {-1, -1, -1, -1, -1, -1},
     {}},
    {"SeveralFaces", "f 1 2 3\nf 1 3 4\n", {3, 3}, {0, 1, 2, 0, 2, 3}, {-1, -1, -1, -1, -1, -1}, {}},
    {"TabsAndTrailingBlanks", "f\t1/1 \t2/2  3/3 \t \n", {3}, {0, 1, 2}, {0, 1, 2}, {}},
    {"CommentAfterCorners", "f 1 2 3 # last corner is 3\n", {3}, {0, 1, 2}, {-1, -1, -1}, {}},
    {"ForwardReference", "f 1 2 5\nv 3 3 0\n", {3}, {0, 1, 4}, {-1, -1, -1}, {}},
    {"NormalAfterCornersWithout",
     "f 1 2 3\nf 1//1 2//1 3//1\n",
     {3, 3},
     {0, 1, 2, 0, 1, 2},
     {-1, -1, -1, -1, -1, -1},
     {-1, -1, -1, 0, 0, 0}},
    {"RelativeNormalAfterMoreNormals", "vn 0 1 0\nf 1//-2 2//-1 3//1\n", {3}, {0, 1, 2}, {-1, -1, -1}, {0, 1, 0}},
};

class ObjFaceTest : public testing::TestWithParam<FaceCase> {};

TEST_P(ObjFaceTest, ReadsCorners) {
  const FaceCase& c = GetParam();
  const ObjMesh mesh = parseOk(std::string(kSquare) + c.faces);
  EXPECT_EQ(c.counts, mesh.faceCounts);
  EXPECT_EQ(c.vertices, mesh.faceVertices);
  EXPECT_EQ(c.uvs, mesh.faceUvs);
  EXPECT_EQ(c.normals, mesh.faceNormals);
}

INSTANTIATE_TEST_SUITE_P(Corners, ObjFaceTest, testing::ValuesIn(kFaceCases),
                         [](const testing::TestParamInfo<FaceCase>& test) { return std::string(test.param.name); });

TEST(ObjReaderTest, IgnoresOtherLinesAndKeepsText) {
  // Keys are matched whole: vp must not pass for v, nor usemtl or curv for anything known. The
  // text also has a byte order mark, blanks before a key and after the numbers, a face inside a
  // comment, and a last line with no line end.
  const std::string text =
      "\xEF\xBB\xBF# exported\r\n"
      "mtllib scene.mtl\r\n"
      "o plane\r\n"
      "g group1 group2\r\n"
      "\r\n"
      "   \t\r\n"
      "v 0 0 0 \r\n"
      "v 1 0 0\t\r\n"
      "  v 1 1 0\r\n"
      "vn 0 0 1\r\n"
      "usemtl red\r\n"
      "s off\r\n"
      "s 1\r\n"
      "l 1 2\r\n"
      "p 3\r\n"
      "curv 0 1 1 2\r\n"
      "vp 0.5 0.5\r\n"
      "#f 9 9 9\r\n"
      "f 1 2 3\r\n"
      "v 0 1 0";
  const ObjMesh mesh = parseOk(text);
  // The four v lines are found wherever they stand, including the indented one and the last, which
  // follows the face.
  EXPECT_EQ((std::vector<double>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}), mesh.positions);
  EXPECT_EQ((std::vector<std::int32_t>{3}), mesh.faceCounts);
  EXPECT_EQ((std::vector<std::int32_t>{0, 1, 2}), mesh.faceVertices);
  EXPECT_TRUE(mesh.u.empty());
  // The text is kept whole, with the byte order mark and the carriage returns, so that the writer
  // can give the untouched parts back as they were.
  EXPECT_EQ(text, mesh.text.view());
}

TEST(ObjReaderTest, VertexExtrasAreRead) {
  // A fourth number is a w, and six numbers are a position and a colour. The extras are checked
  // but don't get into positions, which holds three numbers per vertex.
  const ObjMesh mesh = parseOk("v 1 2 3 0.5\nv 4 5 6 1 0 0.25\n");
  EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6}), mesh.positions);
}

TEST(ObjReaderTest, SpansCoverXyzOnly) {
  const ObjMesh mesh = parseOk("# c\nv  1.5\t-2 3e1  1.0\nv 4 5 6 # note\nv 7 8 9 0.1 0.2 0.3\r\n");
  ASSERT_EQ(3u, mesh.vertexLineSpans.size());
  // Spans are offsets into the mesh's own text, with end one past the last byte. They leave out
  // the w, the colour, the comment and the line end, since the writer puts new numbers in place of
  // just these bytes.
  const auto spanText = [&](std::size_t k) {
    const auto& span = mesh.vertexLineSpans[k];
    return std::string(mesh.text.view().substr(span.begin, span.end - span.begin));
  };
  EXPECT_EQ("1.5\t-2 3e1", spanText(0));
  EXPECT_EQ("4 5 6", spanText(1));
  EXPECT_EQ("7 8 9", spanText(2));
}

TEST(ObjReaderTest, NormalAndLibrarySpansCoverTheirTokens) {
  // The second vn line is short but still counts as a normal, otherwise the 3 in 1//3 would be out
  // of range. An mtllib without a name leaves no span.
  const ObjMesh mesh = parseOk(
      "mtllib a.mtl\tb.mtl # two\nmtllib\nv 0 0 0\nvn  1 -2\t3e1 0 # c\nvn 0 1\r\nvn 0 0 1#c\r\nf 1//3 1//1 1//2\n");
  const auto spanText = [&](const quil::io::VertexLineSpan& span) {
    return std::string(mesh.text.view().substr(span.begin, span.end - span.begin));
  };
  ASSERT_EQ(3u, mesh.normalLineSpans.size());
  EXPECT_EQ("1 -2\t3e1", spanText(mesh.normalLineSpans[0]));
  EXPECT_EQ("", spanText(mesh.normalLineSpans[1]));  // fewer than three numbers: nothing to write anew
  EXPECT_EQ("0 0 1", spanText(mesh.normalLineSpans[2]));
  ASSERT_EQ(1u, mesh.mtllibSpans.size());
  EXPECT_EQ("a.mtl\tb.mtl", spanText(mesh.mtllibSpans[0]));
  EXPECT_EQ((std::vector<std::int32_t>{2, 0, 1}), mesh.faceNormals);
}

// PRE and TARGET are read without their text: no normals, normal lines or mtllib names are held for them.
TEST(ObjReaderTest, NormalsAreKeptWithTheTextOnly) {
  ObjMesh mesh;
  std::string error;
  // The face does give normals here, so the empty lists below come from keepText being false and
  // not from the input.
  ASSERT_TRUE(parseObj(std::string("mtllib a.mtl\n") + kSquare + "f 1//1 2//1 3//1\n", "t.obj", mesh, error,
                       {.keepText = false, .layout = false}))
      << error;
  EXPECT_TRUE(mesh.faceNormals.empty());
  EXPECT_TRUE(mesh.normalLineSpans.empty());
  EXPECT_TRUE(mesh.mtllibSpans.empty());
  // Zero capacity shows that the lists were never filled and then cleared, so no memory is held
  // for them.
  EXPECT_EQ(0u, mesh.faceNormals.capacity() + mesh.normalLineSpans.capacity() + mesh.mtllibSpans.capacity());
}

TEST(ObjReaderTest, PositionsAreExactDoubles) {
  // These are the edges of double: the largest finite value, the smallest normal and the smallest
  // subnormal. A number too small for a double, such as 1e-400, is read as zero with its sign and
  // not refused, unlike 1e999, which is too large.
  const ObjMesh mesh = parseOk(
      "v 0.1 0.30000000000000004 -1.7976931348623157e308\n"
      "v 2.2250738585072014e-308 4.9406564584124654e-324 +0.5\n"
      "v 1e-400 -1e-400 123456789.12345678\n");
  ASSERT_EQ(9u, mesh.positions.size());
  EXPECT_EQ(0.1, mesh.positions[0]);
  // 0.1 + 0.2 in doubles is 0.30000000000000004, so this holds if the 17 digits are read exactly.
  EXPECT_EQ(0.1 + 0.2, mesh.positions[1]);
  EXPECT_EQ(-1.7976931348623157e308, mesh.positions[2]);
  EXPECT_EQ(2.2250738585072014e-308, mesh.positions[3]);
  EXPECT_EQ(4.9406564584124654e-324, mesh.positions[4]);
  EXPECT_EQ(0.5, mesh.positions[5]);
  EXPECT_EQ(0.0, mesh.positions[6]);
  // The sign is tested by itself because -0.0 == 0.0 is true.
  EXPECT_FALSE(std::signbit(mesh.positions[6]));
  EXPECT_TRUE(std::signbit(mesh.positions[7]));
  EXPECT_EQ(123456789.12345678, mesh.positions[8]);
}

TEST(ObjReaderTest, UvsAreRoundedOnceToFloat) {
  // Just below the midpoint of two floats: read through a double it would land on the midpoint and round up.
  const ObjMesh mesh = parseOk("v 0 0 0\nvt 1.0000001788139343261718749 0.1\nvt 0.25\nvt 0.5 0.75 1\n");
  // Floats just above 1 lie 2^-23 apart, about 1.19e-7. The text is a hair below 1.5 such steps
  // and must round down to one. As a double it becomes exactly 1.5 steps, and the tie would go to
  // the even neighbour, two steps up.
  EXPECT_EQ((std::vector<float>{std::nextafter(1.0f, 2.0f), 0.25f, 0.5f}), mesh.u);
  // A missing v is read as 0, and the third number of a vt line is dropped.
  EXPECT_EQ((std::vector<float>{0.1f, 0.0f, 0.75f}), mesh.v);
}

struct ErrorCase {
  const char* name;
  const char* text;
  const char* error;
};

// Names the case in test listings.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

const ErrorCase kErrorCases[] = {
    {"EmptyFile", "", "t.obj: no vertices (no v lines)"},
    {"OnlyComments", "# nothing\n\no empty\n", "t.obj: no vertices (no v lines)"},
    {"NotANumber", "v 0 0 0\nv 1 x 0\n", "t.obj:2: 'x' is not a number"},
    {"NumberWithJunk", "v 0 0 0\nv 1 2.5.1 0\n", "t.obj:2: '2.5.1' is not a number"},
    {"HexNumber", "v 0x1 0 0\n", "t.obj:1: '0x1' is not a number"},
    {"NanCoordinate", "v 0 0 0\r\nv 0 nan 0\r\n", "t.obj:2: coordinate 'nan' is not finite"},
    {"InfiniteCoordinate", "v -inf 0 0\n", "t.obj:1: coordinate '-inf' is not finite"},
    {"OverflowingCoordinate", "v 1e999 0 0\n", "t.obj:1: coordinate '1e999' is not finite"},
    {"NanInColour", "v 0 0 0 1 nan 1\n", "t.obj:1: coordinate 'nan' is not finite"},
    {"NanUv", "v 0 0 0\nvt 0.5 nan\n", "t.obj:2: coordinate 'nan' is not finite"},
    {"InfiniteUv", "v 0 0 0\nvt 1e39 0\n", "t.obj:2: coordinate '1e39' is not finite"},
    {"UvNotANumber", "v 0 0 0\nvt u v\n", "t.obj:2: 'u' is not a number"},
    {"TwoCoordinates", "v 0 0\n", "t.obj:1: v needs x y z, found 2 numbers"},
    {"FiveNumbers", "v 0 0 0 1 1\n", "t.obj:1: v has 5 numbers; expected x y z, then w or r g b"},
    {"UvWithoutNumbers", "v 0 0 0\nvt\n", "t.obj:2: vt needs u, found no numbers"},
    {"UvFourNumbers", "v 0 0 0\nvt 0 0 0 0\n", "t.obj:2: vt has 4 numbers; expected u [v [w]]"},
    {"FaceIndexZero", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\n", "t.obj:4: face index 0 (indices start at 1)"},
    {"FaceIndexOutOfRange",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\nv 3 0 0\nv 3 1 0\n# faces\nf 1 2 3\n\nf 1 3 9\nf 1 2 4\n",
     "t.obj:12: face index 9 out of range (8 vertices)"},
    {"FaceIndexOutOfRangeCrlf", "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nf 1 2 3\r\nf 1 2 4\r\n",
     "t.obj:5: face index 4 out of range (3 vertices)"},
    {"RelativeIndexOutOfRange", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -1 -2 -4\n",
     "t.obj:4: face index -4 out of range (3 vertices so far)"},
    {"HugeFaceIndex", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 99999999999\n",
     "t.obj:4: face index '99999999999' out of range"},
    {"UvIndexOutOfRange", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nf 1/1 2/1 3/2\n",
     "t.obj:5: face texture index 2 out of range (1 texture coordinate)"},
    {"UvIndexWithoutUvs", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/1 2/1 3/1\n",
     "t.obj:4: face texture index 1 out of range (0 texture coordinates)"},
    {"UvIndexZero", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nf 1/0 2/1 3/1\n",
     "t.obj:5: face texture index 0 (indices start at 1)"},
    {"RelativeUvOutOfRange", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nf 1/-2 2/1 3/1\n",
     "t.obj:5: face texture index -2 out of range (1 texture coordinate so far)"},
    {"RelativeNormalOutOfRange", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1//-1 2 3\n",
     "t.obj:4: face normal index -1 out of range (0 normals so far)"},
    {"TwoCorners", "v 0 0 0\nv 1 0 0\nf 1 2\n", "t.obj:3: face has 2 corners; needs at least 3"},
    {"NoCorners", "v 0 0 0\nf\n", "t.obj:2: face has 0 corners; needs at least 3"},
    {"CornerEndsInSlash", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/ 2 3\n",
     "t.obj:4: face corner '1/' is not v, v/vt, v/vt/vn or v//vn"},
    {"CornerWithFourParts", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/1/1/1 2 3\n",
     "t.obj:4: face corner '1/1/1/1' is not v, v/vt, v/vt/vn or v//vn"},
    {"CornerEmptyNormal", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1// 2 3\n",
     "t.obj:4: face corner '1//' is not v, v/vt, v/vt/vn or v//vn"},
    {"CornerNotAnInteger", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2.0 3\n", "t.obj:4: face index '2.0' is not an integer"},
    {"CornerMissingVertex", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nf /1 2 3\n",
     "t.obj:5: face index '' is not an integer"},
};

class ObjErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ObjErrorTest, NamesFileAndLine) {
  const ErrorCase& c = GetParam();
  ObjMesh mesh;
  // Values that no case would produce, so a reader that wrote into the mesh before it found the
  // error would be caught.
  mesh.positions = {7.0, 7.0, 7.0};
  std::string error;
  EXPECT_FALSE(parseObj(c.text, "t.obj", mesh, error));
  EXPECT_EQ(c.error, error);
  EXPECT_EQ((std::vector<double>{7.0, 7.0, 7.0}), mesh.positions) << "a failed read leaves the mesh alone";
}

INSTANTIATE_TEST_SUITE_P(Errors, ObjErrorTest, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& test) { return std::string(test.param.name); });

TEST(ObjReaderTest, ReadsFile) {
  ScratchDir dir;
  const std::string path = dir.file("tri.obj");
  const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n";
  // The unnamed stream is closed at the end of the statement, so the whole text is in the file
  // before readObj opens it.
  std::ofstream(path, std::ios::binary) << text;
  ObjMesh mesh;
  std::string error;
  ASSERT_TRUE(quil::io::readObj(path, mesh, error)) << error;
  // Binary mode on writing matters here, since the kept text must equal the file's bytes.
  EXPECT_EQ(text, mesh.text.view());
  EXPECT_EQ(3u, mesh.vertexCount());
  EXPECT_EQ((std::vector<float>{0, 1, 0}), mesh.u);
  EXPECT_EQ((std::vector<float>{0, 0, 1}), mesh.v);
}

TEST(ObjReaderTest, ErrorOfReadFileNamesPath) {
  ScratchDir dir;
  const std::string path = dir.file("bad.obj");
  std::ofstream(path, std::ios::binary) << "v 0 0 0\nf 1 1 2\n";
  ObjMesh mesh;
  std::string error;
  EXPECT_FALSE(quil::io::readObj(path, mesh, error));
  EXPECT_EQ(path + ":2: face index 2 out of range (1 vertex)", error);
}

TEST(ObjReaderTest, MissingFileIsReported) {
  ScratchDir dir;
  const std::string path = dir.file("missing.obj");
  ObjMesh mesh;
  std::string error;
  EXPECT_FALSE(quil::io::readObj(path, mesh, error));
  // The words after "cannot open" are the system's own text for a missing file, so this
  // expectation holds on POSIX platforms in the default locale.
  EXPECT_EQ(path + ": cannot open: No such file or directory", error);
}

TEST(ObjReaderTest, DirectoryIsReported) {
  ScratchDir dir;
  ObjMesh mesh;
  std::string error;
  // On Linux a directory can be opened for reading and fails later, at the read, so it needs a
  // check of its own to get this message.
  EXPECT_FALSE(quil::io::readObj(dir.path(), mesh, error));
  EXPECT_EQ(dir.path() + ": is a directory", error);
}

}  // namespace
