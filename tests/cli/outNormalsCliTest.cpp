// What quilmorph deform writes into OUT besides the positions: the normals recomputed from the deformed
// faces (or BASE's, with --normals keep), and mtllib names that still name BASE's material files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/cli/cliFixture.h"
#include "tests/tools/cylinderObj.h"
#include "tests/cli/runProcess.h"

namespace {

using quil::test::Cylinder;
using quil::test::normalLines;
using quil::test::numbersOf;
using quil::test::Point;
using quil::test::readText;
using quil::test::writeText;

// Every input mesh here comes from one Cylinder, so the tests can work out expected positions and
// normals from cylinder_ without reading the inputs back.
class OutNormalsCliTest : public quil::test::CliFixture {
 protected:
  // BASE and PRE are the same undeformed cylinder and TARGET is its bent copy. The files differ
  // only in the points given to obj(), so with kMoveToTarget vertex k of OUT should land on bent
  // point k.
  void SetUp() override {
    CliFixture::SetUp();
    writeText(path("base.obj"), cylinder_.obj(cylinder_.points));
    writeText(path("pre.obj"), cylinder_.obj(cylinder_.points));
    writeText(path("target.obj"), cylinder_.obj(cylinder_.bent()));
  }

  // Each vn line of OUT but the unused last one is the normal of OUT's own faces; that one is BASE's.
  void expectNormalsOfItsFaces(const std::string& out) const {
    // The expected normals come from the positions OUT holds, not from the ideal bent shape. This
    // checks that OUT agrees with itself; whether the vertices moved to the right place is for the
    // caller to check.
    const std::vector<Point> positions = quil::test::positionsOf(out);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(cylinder_.points.size(), positions.size());
    const std::vector<Point> expected = cylinder_.normalsAt(positions);
    const std::vector<std::string> lines = normalLines(out);
    ASSERT_EQ(expected.size(), lines.size());
    // Writing the bound as k + 1 < size leaves out the last line and also holds for an empty list,
    // where size() - 1 would wrap around.
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      const Point n = numbersOf(lines[k]);
      for (int axis = 0; axis < 3; ++axis) ASSERT_NEAR(expected[k][axis], n[axis], 1e-12) << lines[k];
    }
    // Compared as text, so this line must come through byte for byte.
    EXPECT_EQ(normalLines(cylinder_.obj(cylinder_.points)).back(), lines.back());
  }

  inline static const std::vector<std::string> kMoveToTarget = {"--same-topo", "--absolute"};
  Cylinder cylinder_;
};

TEST_F(OutNormalsCliTest, BentCylinderNormalsAreThoseOfItsFaces) {
  auto r = run(deformArgs(), kMoveToTarget);
  ASSERT_EQ(0, r.exitCode) << r.err;
  const std::string out = readText(path("out.obj"));
  const std::vector<Point> positions = quil::test::positionsOf(out), bent = cylinder_.bent();
  ASSERT_EQ(bent.size(), positions.size());
  // Without this check an OUT that never moved, but whose normals fit its faces, would pass
  // expectNormalsOfItsFaces.
  for (std::size_t k = 0; k < bent.size(); ++k) ASSERT_NEAR(bent[k][2], positions[k][2], 1e-6) << "vertex " << k;
  expectNormalsOfItsFaces(out);
}

TEST_F(OutNormalsCliTest, KeepLeavesBaseNormalLinesAsTheyAre) {
  auto r = run(deformArgs(), {"--same-topo", "--absolute", "--normals", "keep"});
  ASSERT_EQ(0, r.exitCode) << r.err;
  const std::string out = readText(path("out.obj"));
  EXPECT_EQ(normalLines(readText(path("base.obj"))), normalLines(out));
  // The vertices must have moved, otherwise equal normal lines would prove nothing about keep.
  EXPECT_NE(quil::test::vertexLines(readText(path("base.obj"))), quil::test::vertexLines(out));
}

TEST_F(OutNormalsCliTest, EachFrameHasTheNormalsOfItsOwnFaces) {
  // The two frames are bent by different amounts, so normals computed once and reused for the
  // second frame would fail its check.
  writeText(path("t.1.obj"), cylinder_.obj(cylinder_.bent()));
  writeText(path("t.2.obj"), cylinder_.obj(cylinder_.bent(3.0)));
  // The frame number replaces %d in both patterns: 1:2 reads t.1.obj and t.2.obj and writes
  // o.1.obj and o.2.obj.
  auto r = run({QUIL_TOOL, "deform", "--base", path("base.obj"), "--pre", path("pre.obj"), "--target", path("t.%d.obj"),
                "--out", path("o.%d.obj"), "--frames", "1:2"},
               kMoveToTarget);
  ASSERT_EQ(0, r.exitCode) << r.err;
  const std::string first = readText(path("o.1.obj")), second = readText(path("o.2.obj"));
  expectNormalsOfItsFaces(first);
  expectNormalsOfItsFaces(second);
  EXPECT_NE(normalLines(first), normalLines(second));
}

TEST_F(OutNormalsCliTest, UnknownModeIsRefused) {
  auto r = run(deformArgs(), {"--normals", "smooth"});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_FALSE(quil::test::exists(path("out.obj")));
}

// One BASE and OUT placement, with the mtllib line put into BASE and the line OUT must then start
// with.
struct MtllibCase {
  const char* name;
  const char* base;  // where BASE is, in the test's folder
  const char* out;
  const char* line;
  const char* written;
};

// Keeps the newline, so a changed line end shows up too. When there is no newline, npos + 1 wraps
// to 0 and the result is empty.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MtllibCase.
void PrintTo(const MtllibCase& c, std::ostream* os) { *os << c.name; }

// Relative names are rewritten to be reached from OUT's folder: from sub/, the scene.mtl beside
// BASE becomes ../scene.mtl, and the trailing comment stays. In the last row only a.mtl changes,
// because an absolute path means the same from any folder.
const MtllibCase kMtllibCases[] = {
    {"OutInSubfolder", "base.obj", "sub/out.obj", "mtllib scene.mtl # looks\n", "mtllib ../scene.mtl # looks\n"},
    {"OutInParent", "in/base.obj", "out.obj", "mtllib scene.mtl\n", "mtllib in/scene.mtl\n"},
    {"SameFolderKeepsTheLine", "in/base.obj", "in/out.obj", "mtllib ./scene.mtl\n", "mtllib ./scene.mtl\n"},
    {"AbsoluteKept", "base.obj", "sub/out.obj", "mtllib /lib/scene.mtl a.mtl\n", "mtllib /lib/scene.mtl ../a.mtl\n"},
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one CliFixture already has.
class OutMtllibCliTest : public quil::test::CliFixture, public testing::WithParamInterface<MtllibCase> {
 protected:
  std::vector<std::string> argsFor(const std::string& base, const std::string& out) const {
    return {QUIL_TOOL,       "deform",   "--base",           path(base), "--pre",
            path("pre.obj"), "--target", path("target.obj"), "--out",    path(out)};
  }
  void makeFolders() const {
    mkdir(path("sub").c_str(), 0700);
    mkdir(path("in").c_str(), 0700);
  }
};

TEST_P(OutMtllibCliTest, NamesTheFilesBaseNames) {
  const MtllibCase& c = GetParam();
  makeFolders();
  // The mtllib line goes first because the check below looks only at OUT's first line.
  writeText(path(c.base), c.line + quil::test::uvGridObj(9, 0.0));
  auto r = run(argsFor(c.base, c.out));
  ASSERT_EQ(0, r.exitCode) << r.err;
  EXPECT_EQ(c.written, firstLine(readText(path(c.out))));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutMtllibCliTest, testing::ValuesIn(kMtllibCases),
                         [](const testing::TestParamInfo<MtllibCase>& test) { return std::string(test.param.name); });

// A pipe has no folder that its names were meant from.
TEST_F(OutMtllibCliTest, BaseFromAPipeKeepsTheLine) {
  makeFolders();
  const std::string base = "mtllib scene.mtl\n" + quil::test::uvGridObj(9, 0.0);
  writeText(path("base.obj"), base);
  ASSERT_EQ(0, mkfifo(path("fifo.obj").c_str(), 0600));
  // Opening a FIFO for writing blocks until a reader opens it, so the writer runs in the
  // background; in the foreground the shell would never reach the tool.
  std::string command = "timeout 60 cat '" + path("base.obj") + "' > '" + path("fifo.obj") + "' & ";
  // The tool is the last command of the line, so the exit code the shell returns is the tool's and
  // not that of cat.
  for (const std::string& arg : argsFor("fifo.obj", "sub/out.obj")) command += "'" + arg + "' ";
  auto r = runProcess({"/bin/bash", "-c", command});
  ASSERT_EQ(0, r.exitCode) << r.err;
  // With a regular BASE in the same place, the OutInSubfolder case expects ../scene.mtl; here the
  // name stays as written.
  EXPECT_EQ("mtllib scene.mtl\n", firstLine(readText(path("sub/out.obj"))));
}

}  // namespace
