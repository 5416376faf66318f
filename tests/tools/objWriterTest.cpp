/*
 * Checks that the OBJ writer changes the numbers and stretches it is handed and keeps the
 * surrounding bytes as they were read. Most tests parse a small text into a base mesh, pass it to
 * the writer with new values, and compare the text that comes back. Positions and normals go by
 * the order of the v and vn lines, three numbers to a line, while replacements carry their own
 * byte spans. Changes that do not fit the base must give an empty string.
 */
#include "tools/io/objWriter.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/io/objReader.h"

namespace {

using quil::io::ObjMesh;
using quil::io::writeObjWithPositions;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// parse the test goes on with whatever the mesh holds.
ObjMesh parseOk(const std::string& text) {
  ObjMesh mesh;
  std::string error;
  EXPECT_TRUE(quil::io::parseObj(text, "base.obj", mesh, error)) << error;
  return mesh;
}

// The base mixes line endings, tabs, a w, colours, a trailing comment, a vertex after the face and
// a last line without a newline, all of which must survive.
TEST(ObjWriterTest, ReplacesOnlyXyz) {
  const ObjMesh base = parseOk(
      "# header line \r\n"
      "mtllib a.mtl\n"
      "o thing\r\n"
      "v 0.000 0.000 0.000\r\n"
      "v\t1.0  \t2.0   3.0 0.5\n"
      "  v 1 1 1 0.25 0.5 0.75 # coloured\n"
      "vt 0.5 0.5\n"
      "vn 0 0 1\n"
      "g side\n"
      "s 1\n"
      "usemtl red\n"
      "f 1/1/1 2/1/1 3/1/1\n"
      "unknown keyword stays\n"
      "v 9 9 9");
  const std::string out = writeObjWithPositions(base, {0.1, -2.5, 1e-300, 4, 5, 6, -0.0, 1e21, 1.0 / 3.0, 7, 8, 9.5});
  EXPECT_EQ(
      "# header line \r\n"
      "mtllib a.mtl\n"
      "o thing\r\n"
      "v 0.1 -2.5 1e-300\r\n"
      "v\t4  \t5   6 0.5\n"
      "  v -0 1e+21 0.3333333333333333 0.25 0.5 0.75 # coloured\n"
      "vt 0.5 0.5\n"
      "vn 0 0 1\n"
      "g side\n"
      "s 1\n"
      "usemtl red\n"
      "f 1/1/1 2/1/1 3/1/1\n"
      "unknown keyword stays\n"
      "v 7 8 9.5",
      out);
}

TEST(ObjWriterTest, SamePositionsGiveSameText) {
  // These numbers are already in their shortest form, which is why the bytes can match; "0.10"
  // would come back as "0.1".
  const std::string text = "v 0.1 0.2 0.3\nv 1e-07 -5 123456.789\n\nvt 0 0\nf 1/1 2/1 1/1\n";
  const ObjMesh base = parseOk(text);
  EXPECT_EQ(text, writeObjWithPositions(base, base.positions));
}

TEST(ObjWriterTest, ShortestDecimalsReadBackExactly) {
  const std::vector<double> values = {0.1 + 0.2,
                                      1.0 / 3.0,
                                      -2.0 / 7.0,
                                      std::numeric_limits<double>::min(),
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::max(),
                                      -std::numeric_limits<double>::max(),
                                      std::nextafter(1.0, 2.0),
                                      123456789.123456789};
  std::string text;
  for (std::size_t k = 0; k < values.size(); ++k) text += "v 0 0 0\n";
  const ObjMesh base = parseOk(text);
  std::vector<double> positions;
  // Each value also goes in negated and halved, which takes the smallest normal double into the
  // subnormal range. The comparison below is exact, with no tolerance.
  for (const double value : values) positions.insert(positions.end(), {value, -value, value * 0.5});
  const ObjMesh written = parseOk(writeObjWithPositions(base, positions));
  EXPECT_EQ(positions, written.positions);
}

TEST(ObjWriterTest, WrongPositionCountGivesNothing) {
  const ObjMesh base = parseOk("v 0 0 0\nv 1 1 1\n");
  // Two vertices need six numbers, so both three and seven must be refused.
  EXPECT_EQ("", writeObjWithPositions(base, {1, 2, 3}));
  EXPECT_EQ("", writeObjWithPositions(base, {1, 2, 3, 4, 5, 6, 7}));
}

using quil::io::ObjChanges;
using quil::io::TextReplacement;

TEST(ObjWriterTest, NormalsAndStretchesChangeWhereTheyStand) {
  const ObjMesh base = parseOk(
      "mtllib a.mtl # lib\n"
      "v 0 0 0\n"
      "vn 1 0 0 # first\r\n"
      "v 1 1 1\n"
      "vn\t0  1 0\n"
      "vn 0 0 1\n"
      "v 2 2 2\n"
      "f 1//1 2//2 3//3\n");
  const std::vector<double> positions = {0.5, 0, 0, 1, 1.5, 1, 2, 2, 2.5};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The NaN triple belongs to the second vn line, which is expected to keep its old text, tab and
  // double space included.
  const std::vector<double> normals = {0.6, 0.8, 0, nan, nan, nan, -0.0, 0, -1};
  const std::vector<TextReplacement> names = {{base.mtllibSpans[0], "../a.mtl"}};
  EXPECT_EQ(
      "mtllib ../a.mtl # lib\n"
      "v 0.5 0 0\n"
      "vn 0.6 0.8 0 # first\r\n"
      "v 1 1.5 1\n"
      "vn\t0  1 0\n"
      "vn -0 0 -1\n"
      "v 2 2 2.5\n"
      "f 1//1 2//2 3//3\n",
      quil::io::writeObj(base, {.positions = positions, .normals = normals, .replacements = names}));
}

TEST(ObjWriterTest, ChangesThatDoNotFitGiveNothing) {
  const ObjMesh base = parseOk("mtllib a.mtl\nv 0 0 0\nvn 0 0 1\nmtllib b.mtl\n");
  const std::vector<double> positions = {1, 2, 3};
  const std::vector<double> twoNormals = {0, 0, 1, 0, 1, 0};
  // Each span is valid by itself; the fault is that the later one comes first.
  const std::vector<TextReplacement> backwards = {{base.mtllibSpans[1], "c"}, {base.mtllibSpans[0], "d"}};
  // The range starts inside the text and ends one byte past it.
  const std::vector<TextReplacement> pastTheEnd = {{{base.text.size() - 1, base.text.size() + 1}, "e"}};
  EXPECT_EQ("", quil::io::writeObj(base, {.positions = positions, .normals = twoNormals, .replacements = {}}));
  EXPECT_EQ("", quil::io::writeObj(base, {.positions = positions, .normals = {}, .replacements = backwards}));
  EXPECT_EQ("", quil::io::writeObj(base, {.positions = positions, .normals = {}, .replacements = pastTheEnd}));
}

// Enough lines for many pieces, with vn and mtllib lines among the vertices: the same bytes as made here
// line by line, on any number of threads.
TEST(ObjWriterTest, ManyChangesGiveTheSameBytesOnAnyThreads) {
  std::string text, expected;
  std::vector<double> positions, normals;
  std::vector<TextReplacement> names;
  for (int k = 0; k < 40000; ++k) {
    const std::string i = std::to_string(k);
    text += "v " + i + " 0 0\nvn 0 0 1\n";
    expected += "v 0 " + i + " 0.5\nvn 0 " + std::to_string(k % 2) + " 0\n";
    positions.insert(positions.end(), {0, static_cast<double>(k), 0.5});
    normals.insert(normals.end(), {0, static_cast<double>(k % 2), 0});
    if (k % 5000 == 0) {
      // Taken before the line is appended: "mtllib " is 7 characters and "m.mtl" 5, so the name
      // covers bytes 7 to 12 of the new line.
      names.push_back({{text.size() + 7, text.size() + 12}, "../m" + i + ".mtl"});
      text += "mtllib m.mtl\n";
      expected += "mtllib ../m" + i + ".mtl\n";
    }
  }
  const ObjMesh base = parseOk(text);
  const ObjChanges changes{.positions = positions, .normals = normals, .replacements = names};
  for (unsigned threads : {1u, 4u}) {
    std::string written;
    // Pieces are joined in the order they arrive, so one delivered out of turn would show up as a
    // mismatch.
    ASSERT_TRUE(quil::io::writeObj(
        base, changes, [&](std::string_view piece) { return written.append(piece), true; }, threads));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both large texts.
    EXPECT_TRUE(expected == written) << threads << " threads";
  }
}

}  // namespace
