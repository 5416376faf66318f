#include "io/objWriter.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/objReader.h"

namespace {

using quil::io::ObjMesh;
using quil::io::writeObjWithPositions;

ObjMesh parseOk(const std::string& text) {
  ObjMesh mesh;
  std::string error;
  EXPECT_TRUE(quil::io::parseObj(text, "base.obj", mesh, error)) << error;
  return mesh;
}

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
  for (const double value : values) positions.insert(positions.end(), {value, -value, value * 0.5});
  const ObjMesh written = parseOk(writeObjWithPositions(base, positions));
  EXPECT_EQ(positions, written.positions);
}

TEST(ObjWriterTest, WrongPositionCountGivesNothing) {
  const ObjMesh base = parseOk("v 0 0 0\nv 1 1 1\n");
  EXPECT_EQ("", writeObjWithPositions(base, {1, 2, 3}));
  EXPECT_EQ("", writeObjWithPositions(base, {1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
