// quilmorph bind, deform --method, the binding report and what the terminal shows.
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binding/bindingFile.h"
#include "tests/cli/cliFixture.h"

namespace {

using quil::io::BindingMethod;
using quil::io::StoredBinding;
using quil::test::decodedBinding;
using quil::test::exists;
using quil::test::readText;
using quil::test::uvGridObj;
using quil::test::vertexLines;
using quil::test::writeText;

// Splits at newlines, so text that ends in one yields no empty last entry, and empty text yields
// an empty vector. A CSV with a header and 100 rows therefore counts as 101 lines in the tests
// below.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class BindCommandTest : public quil::test::CliFixture {};

TEST_F(BindCommandTest, NodeBindingOfBindIsTheOneDeformMakes) {
  // The same node binding is made on two paths: by bind here, and below by a deform whose
  // --binding file does not exist yet, which makes the binding and saves it there. Both files must
  // decode to equal bindings.
  auto bound = run(bindArgs("bind.qmb"), {"--method", "node"});
  ASSERT_EQ(0, bound.exitCode) << bound.err;
  auto made = run(deformArgs("made.obj"), {"--method", "node", "--binding", path("made.qmb")});
  ASSERT_EQ(0, made.exitCode) << made.err;
  // TARGET has PRE's faces and UVs, so binding on PRE is binding on TARGET.
  EXPECT_EQ(decodedBinding(path("made.qmb")), decodedBinding(path("bind.qmb")));
  // Here the --binding file already exists, so deform reads it instead of searching. The method is
  // left out on purpose, since the file carries it.
  auto reused = run(deformArgs("reused.obj"), {"--binding", path("bind.qmb")});
  ASSERT_EQ(0, reused.exitCode) << reused.err;
  EXPECT_EQ(readText(path("made.obj")), readText(path("reused.obj")));
  EXPECT_TRUE(reused.out.empty()) << "no binding is made, so no summary: " << reused.out;
}

TEST_F(BindCommandTest, FaceBindingIsSavedAndReusedBitForBit) {
  auto bound = run(bindArgs("faces.qmb"), {"--method", "faces"});
  ASSERT_EQ(0, bound.exitCode) << bound.err;
  const StoredBinding binding = decodedBinding(path("faces.qmb"));
  EXPECT_EQ(BindingMethod::Faces, binding.method);
  // Without --max-distance the stored limit is absent, not zero or some large number.
  EXPECT_FALSE(binding.maxDistance.has_value());
  EXPECT_EQ(100u, binding.baseCount());

  auto direct = run(deformArgs("direct.obj"), {"--method", "faces", "--binding", path("saved.qmb")});
  ASSERT_EQ(0, direct.exitCode) << direct.err;
  EXPECT_EQ(binding, decodedBinding(path("saved.qmb")));
  // Reused without --method: the file says how it was made.
  auto reused = run(deformArgs("reused.obj"), {"--binding", path("faces.qmb"), "--host-log", path("r.log")});
  // The text of both results must match to the last digit, so a trip through the file may not
  // round anything that shows in the output.
  ASSERT_EQ(0, reused.exitCode) << reused.err;
  EXPECT_EQ(readText(path("direct.obj")), readText(path("reused.obj")));
  EXPECT_EQ(std::string::npos, readText(path("r.log")).find("progress:")) << "no search";
  // Shows that the deformation moved something. Two outputs that merely repeated BASE would also
  // agree with each other.
  EXPECT_NE(readText(path("base.obj")), readText(path("direct.obj")));
}

TEST_F(BindCommandTest, FaceBindingGoesThroughTheNodesStoredAttributes) {
  auto r =
      run(deformArgs(), {"--method", "faces", "--host-log", path("f.log"), "--dump-correspondence", path("c.csv")});
  ASSERT_EQ(0, r.exitCode) << r.err;
  const std::string log = readText(path("f.log"));
  // The node loads the binding as from a saved scene, and searches nothing.
  EXPECT_NE(std::string::npos, log.find("info: Reading pointsA..\ninfo: Reading pointsB..\ninfo: Reading pointsC..\n"));
  EXPECT_EQ(std::string::npos, log.find("progress:"));
  EXPECT_EQ(std::string::npos, log.find("Not inside"));
  // A header plus one row for each of the 100 BASE vertices.
  EXPECT_EQ(101u, lines(readText(path("c.csv"))).size());
}

TEST_F(BindCommandTest, AFaceBindingIsRefusedForAPreOfOtherPositions) {
  // Both bindings have to be made before pre.obj is overwritten below, because the later deform
  // runs read the mesh from that same path and must find it changed.
  ASSERT_EQ(0, run(bindArgs("faces.qmb"), {"--method", "faces"}).exitCode);
  ASSERT_EQ(0, run(bindArgs("node.qmb"), {"--method", "node"}).exitCode);
  // Same faces and UVs, other positions: the face binding chose among triangles by position.
  writeText(path("pre.obj"), uvGridObj(6, 0.1, true));
  auto faces = run(deformArgs(), {"--binding", path("faces.qmb")});
  EXPECT_EQ(2, faces.exitCode);
  EXPECT_NE(std::string::npos, faces.err.find("faces.qmb: binding made for other meshes")) << faces.err;
  EXPECT_FALSE(exists(path("out.obj")));
  // The counterpart to the refusal above: against the same changed pre.obj, a node binding stays
  // valid because the UVs and faces it depends on are the same.
  auto node = run(deformArgs(), {"--binding", path("node.qmb")});
  EXPECT_EQ(0, node.exitCode) << "the node's search reads UVs only: " << node.err;
}

TEST_F(BindCommandTest, ABindingOfTheOtherMethodIsRefused) {
  ASSERT_EQ(0, run(bindArgs("faces.qmb"), {"--method", "faces"}).exitCode);
  // Leaving out --method accepts whatever the file holds, but naming one that contradicts the file
  // is an error. The binding is not quietly remade with the requested method, and no mesh is
  // written.
  auto r = run(deformArgs(), {"--method", "node", "--binding", path("faces.qmb")});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_NE(std::string::npos, r.err.find("faces.qmb: binding made with the other method")) << r.err;
  EXPECT_FALSE(exists(path("out.obj")));
}

TEST_F(BindCommandTest, PointsBeyondTheMaximumDistanceKeepTheirPositions) {
  // BASE half a unit above PRE: beyond 0.25 from every point of it, within 1.
  std::string base;
  for (const std::string& line : lines(uvGridObj(9, 0.0))) {
    // On a position line, everything from the last space on is replaced, so "v 0.1 0.2 0" becomes
    // "v 0.1 0.2 0.5". The space in "v " keeps vt lines out of this, and the newline that lines()
    // removed is put back.
    base += line.rfind("v ", 0) == 0 ? line.substr(0, line.rfind(' ')) + " 0.5\n" : line + "\n";
  }
  writeText(path("base.obj"), base);
  // The offset of 0.5 is within the limit of 1, so all points bind. With 0.25 below, the same
  // offset is too far and all 100 stay where they are, yet the run still succeeds and saves its
  // binding.
  auto near = run(deformArgs("near.obj"), {"--method", "faces", "--max-distance", "1"});
  ASSERT_EQ(0, near.exitCode) << near.err;
  EXPECT_NE(std::string::npos, near.out.find(", 0 left in place")) << near.out;
  auto far = run(deformArgs("far.obj"), {"--method", "faces", "--max-distance", "0.25", "--binding", path("b.qmb")});
  ASSERT_EQ(0, far.exitCode) << far.err;
  EXPECT_NE(std::string::npos, far.out.find(", 100 left in place")) << far.out;
  EXPECT_NE(std::string::npos, far.out.find("quilMorph: 100 points kept their positions")) << far.out;
  EXPECT_EQ(vertexLines(base), vertexLines(readText(path("far.obj"))));
  const StoredBinding binding = decodedBinding(path("b.qmb"));
  ASSERT_TRUE(binding.maxDistance.has_value());
  // Exact comparison is fine here, since 0.25 has an exact binary representation.
  EXPECT_EQ(0.25, *binding.maxDistance);
  EXPECT_FALSE(binding.anyBound());
}

TEST_F(BindCommandTest, NodeReportCountsTheSearchsFailuresAndSpikes) {
  // BASE's border UVs lie just outside PRE's UV square: the node's search reports those vertices.
  auto r = run(bindArgs(), {"--method", "node", "--report", path("r.csv"), "--host-log", path("b.log")});
  ASSERT_EQ(0, r.exitCode) << r.err;
  const std::string log = readText(path("b.log"));
  std::set<std::string> reported;
  for (const std::string& line : lines(log)) {
    if (line.rfind("info: Not inside---", 0) == 0) {
      // The prefix "info: Not inside---" is 19 characters long, so the vertex index starts at
      // position 19 and runs to the next dash: "info: Not inside---12-" gives "12". The set keeps
      // an index once even if the log repeats it.
      reported.insert(line.substr(19, line.find('-', 19) - 19));
    }
  }
  // With nothing reported, the comparison of the two sets below could succeed on two empty sets
  // and prove nothing.
  ASSERT_FALSE(reported.empty());
  const std::vector<std::string> rows = lines(readText(path("r.csv")));
  ASSERT_EQ(101u, rows.size());
  EXPECT_EQ("index,status,uv_gap,distance,surface_shift", rows[0]);
  std::set<std::string> fallback;
  for (size_t k = 1; k < rows.size(); ++k) {
    const std::string index = rows[k].substr(0, rows[k].find(','));
    EXPECT_EQ(std::to_string(k - 1), index);
    // The commas on both sides match a whole status field, not a part of some longer word.
    if (rows[k].find(",fallback,") != std::string::npos) fallback.insert(index);
  }
  EXPECT_EQ(reported, fallback) << "exactly the points the search reported";
  const std::string summary =
      "quilmorph: binding by the node's search, 100 points: " + std::to_string(100 - reported.size()) +
      " inside a triangle, " + std::to_string(reported.size()) + " fallen back on one vertex, 0 left in place; ";
  // Position 0 means that the output begins with the summary, so no host line may come before it.
  EXPECT_EQ(0u, r.out.find(summary)) << r.out;
  EXPECT_NE(std::string::npos, r.out.find(" triangles span more than 3x PRE's longest edge; try --method surface\n"));
  EXPECT_EQ(1, std::count(r.out.begin(), r.out.end(), '\n')) << "the summary alone: " << r.out;
}

TEST_F(BindCommandTest, FaceReportHasARowPerVertexAndAPicture) {
  auto r = run(bindArgs(), {"--method", "faces", "--report", path("r.csv"), "--report-image", path("r.png")});
  ASSERT_EQ(0, r.exitCode) << r.err;
  // BASE's border UVs lie outside PRE's UV square, its inner ones inside.
  EXPECT_EQ(
      "quilmorph: binding by faces, 100 points: 64 inside a face, 0 resolved by position among several, "
      "36 outside every face (largest UV gap ",
      r.out.substr(0, r.out.find("gap ") + 4));
  const std::vector<std::string> rows = lines(readText(path("r.csv")));
  ASSERT_EQ(101u, rows.size());
  // Row 0 is the header, so vertex k is in rows[k + 1]. BASE is a grid of 10 by 10 points: vertex
  // 0 is a corner, and vertex 11 (1 * 10 + 1) is the first one off the border. The 8 by 8 inner
  // points make the 64 inside, the other 36 are the border.
  EXPECT_EQ(0u, rows[1].find("0,outside,")) << rows[1];
  EXPECT_EQ(0u, rows[12].find("11,inside,0,")) << rows[12];
  const std::string png = readText(path("r.png"));
  // Bytes 16 to 23 are read below, so a shorter file has to stop the test here.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), png.substr(0, 8));
  // In a PNG, the 8-byte signature is followed by the header chunk's length and type, 4 bytes
  // each, so width and height start at byte 16 as big-endian 32-bit numbers: 00 00 04 00 is 1024.
  // The explicit length 8 is needed because the string starts with a zero byte.
  EXPECT_EQ(std::string("\0\0\x04\0\0\0\x04\0", 8), png.substr(16, 8)) << "1024 by 1024";
}

TEST_F(BindCommandTest, TerminalShowsHostLinesOnlyWhenVerbose) {
  // The node's search is what writes host lines.
  auto plain = run(deformArgs("a.obj"), {"--method", "node", "--host-log", path("a.log")});
  auto verbose = run(deformArgs("b.obj"), {"--method", "node", "--verbose"});
  auto quiet = run(deformArgs("c.obj"), {"--method", "node", "--quiet"});
  ASSERT_EQ(0, plain.exitCode) << plain.err;
  ASSERT_EQ(0, verbose.exitCode) << verbose.err;
  ASSERT_EQ(0, quiet.exitCode) << quiet.err;
  // The host log gets the lines that the plain terminal output leaves out.
  EXPECT_NE(std::string::npos, readText(path("a.log")).find("info: Not inside---"));
  EXPECT_EQ(std::string::npos, plain.out.find("Not inside"));
  EXPECT_EQ(std::string::npos, plain.out.find("Fails:"));
  EXPECT_EQ(0u, plain.out.find("quilmorph: binding by the node's search"));
  EXPECT_NE(std::string::npos, verbose.out.find("Not inside---"));
  EXPECT_NE(std::string::npos, verbose.out.find("\nFails:  1\n"));
  // Quiet drops the summary as well, not just the host lines.
  EXPECT_TRUE(quiet.out.empty()) << quiet.out;
  EXPECT_TRUE(quiet.err.empty()) << quiet.err;
  // How much is shown must not change the result.
  EXPECT_EQ(readText(path("a.obj")), readText(path("c.obj")));
}

// The example seam case: TARGET is PRE under a linear map, so a right binding moves BASE by that map.
TEST_F(BindCommandTest, OnTheCubeOfSixIslandsFacesAreExactWhereTheNodeTears) {
  const std::string cube = std::string(QUIL_EXAMPLES_DIR) + "/cube/";
  // Each row gives one output coordinate, and the shift is added afterwards: (1, 1, 1) goes to
  // (1.2 + 0.3, 0.9 + 0.2 + 0.5, 0.1 + 1.1) = (1.5, 1.6, 1.2).
  const double map[3][3] = {{1.2, 0.3, 0.0}, {0.0, 0.9, 0.2}, {0.1, 0.0, 1.1}};
  const double shift[3] = {0.0, 0.5, 0.0};
  const auto coordinates = [](const std::string& line) {
    std::istringstream in(line.substr(2));
    std::vector<double> p(3);
    in >> p[0] >> p[1] >> p[2];
    return p;
  };
  const std::vector<std::string> base = vertexLines(readText(cube + "base.obj"));
  ASSERT_EQ(152u, base.size());
  for (const bool absolute : {false, true}) {
    // Indexed by the loop variable below: 0 is the node's search, 1 is faces. It starts afresh for
    // each of the relative and absolute modes, so each mode is judged by itself.
    double worst[2] = {0.0, 0.0};
    for (const int faces : {0, 1}) {
      std::vector<std::string> args = {QUIL_TOOL, "deform",         "--base",   cube + "base.obj",
                                       "--pre",   cube + "pre.obj", "--target", cube + "target.obj",
                                       "--out",   path("out.obj"),  "--method", faces ? "faces" : "node"};
      if (absolute) args.push_back("--absolute");
      auto r = run(args);
      // All four runs write the same out.obj, so a failed run must end the test before a result
      // left by the previous one is read.
      ASSERT_EQ(0, r.exitCode) << r.err;
      EXPECT_NE(std::string::npos, r.out.find(faces ? "152 inside a face" : "try --method surface")) << r.out;
      const std::vector<std::string> out = vertexLines(readText(path("out.obj")));
      ASSERT_EQ(base.size(), out.size());
      for (size_t k = 0; k < base.size(); ++k) {
        const std::vector<double> p = coordinates(base[k]), q = coordinates(out[k]);
        for (size_t r3 = 0; r3 < 3; ++r3) {
          const double expected = map[r3][0] * p[0] + map[r3][1] * p[1] + map[r3][2] * p[2] + shift[r3];
          // Keeps the largest error of a single coordinate over all vertices, not a distance, so
          // one misplaced vertex is enough to show.
          worst[faces] = std::max(worst[faces], std::fabs(expected - q[r3]));
        }
      }
    }
    // The change moves points by up to about 1.3; OBJ numbers carry 6 decimals.
    EXPECT_LT(worst[1], 1e-5) << (absolute ? "absolute" : "relative");
    // Confirms that the example is a hard case: the node's search must misplace at least one
    // coordinate by more than 0.1, or the exactness of faces would say little.
    EXPECT_GT(worst[0], 0.1) << (absolute ? "absolute" : "relative");
  }
}

// One refused command line: extra is appended to an otherwise complete command, and message is a
// part of the expected error text. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct BadUsage {
  const char* name;
  std::vector<std::string> extra;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadUsage. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const BadUsage& c, std::ostream* os) { *os << c.name; }

const BadUsage kBadUsages[] = {
    {"LimitWithNode", {"--method", "node", "--max-distance", "1"}, "--max-distance needs --method faces or surface"},
    {"NegativeLimit", {"--method", "faces", "--max-distance", "-1"}, "--max-distance: '-1'"},
    {"LimitNotANumber", {"--method", "faces", "--max-distance", "far"}, "--max-distance: 'far'"},
    {"InfiniteLimit", {"--method", "faces", "--max-distance", "inf"}, "--max-distance: 'inf'"},
    {"UnknownMethod", {"--method", "vertices"}, "--method"},
    {"QuietAndVerbose", {"--quiet", "--verbose"}, "--quiet and --verbose"},
};

// The fixture already brings in testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second testing::Test base.
class BindUsageTest : public quil::test::CliFixture, public ::testing::WithParamInterface<BadUsage> {};

TEST_P(BindUsageTest, IsRefusedByBothCommandsInOneLine) {
  // The options are checked by deform and bind alike, so each case runs through both. args[1] is
  // the command's name and tells in a failure which of them it was.
  for (std::vector<std::string> args : {deformArgs(), bindArgs()}) {
    const auto r = run(args, GetParam().extra);
    EXPECT_EQ(2, r.exitCode) << args[1];
    EXPECT_NE(std::string::npos, r.err.find(GetParam().message)) << r.err;
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    // out.obj is what deformArgs() would write and b.qmb what bindArgs() would, so a refusal must
    // come before either output is created.
    EXPECT_FALSE(exists(path("out.obj")));
    EXPECT_FALSE(exists(path("b.qmb")));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BindUsageTest, ::testing::ValuesIn(kBadUsages),
                         [](const ::testing::TestParamInfo<BadUsage>& param) { return param.param.name; });

TEST_F(BindCommandTest, BindRefusesBadInputAndWritesNothing) {
  writeText(path("pre.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");  // no UVs, which the node's search needs
  auto r = run(bindArgs(), {"--method", "node"});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_NE(std::string::npos, r.err.find("pre.obj: no UVs")) << r.err;
  EXPECT_FALSE(exists(path("b.qmb")));
  // The missing BASE must be the file named in the error, although the pre.obj passed along still
  // has no UVs.
  auto missing =
      run({QUIL_TOOL, "bind", "--base", path("none.obj"), "--pre", path("pre.obj"), "--binding", path("b.qmb")});
  EXPECT_EQ(2, missing.exitCode);
  EXPECT_NE(std::string::npos, missing.err.find("none.obj")) << missing.err;
  EXPECT_FALSE(exists(path("b.qmb")));
}

}  // namespace

namespace {

// The host command binds in UV space: a PRE without UVs is refused before any work.
TEST_F(BindCommandTest, APreWithoutUvsIsRefusedForTheUvMethods) {
  // PRE is a single quad without vt lines, and TARGET is the same quad one unit higher. The faces
  // match, so the missing UVs are what there is to refuse.
  writeText(path("flat.obj"), "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
  writeText(path("flatUp.obj"), "v 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\nf 1 2 3 4\n");
  for (const std::string method : {"faces", "surface"}) {
    auto d = run({QUIL_TOOL, "deform", "--base", path("base.obj"), "--pre", path("flat.obj"), "--target",
                  path("flatUp.obj"), "--out", path("x.obj"), "--method", method});
    // For deform the whole error text is compared, so it must name the PRE file and the method
    // asked for and contain nothing else. For bind, the exit code and the absence of a file are
    // enough.
    EXPECT_EQ(2, d.exitCode) << d.err;
    EXPECT_EQ("quilmorph: error: " + path("flat.obj") + ": no UVs (vt); --method " + method + " binds in UV space\n",
              d.err);
    auto b = run({QUIL_TOOL, "bind", "--base", path("base.obj"), "--pre", path("flat.obj"), "--binding", path("x.qmb"),
                  "--method", method});
    EXPECT_EQ(2, b.exitCode) << b.err;
    EXPECT_FALSE(exists(path("x.obj")));
    EXPECT_FALSE(exists(path("x.qmb")));
  }
}

}  // namespace
