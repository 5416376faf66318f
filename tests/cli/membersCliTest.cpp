// quilmorph deform --members: only the listed vertices of the base move; a
// membership file with a repeated or missing vertex is refused with its line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "binding/bindingFile.h"
#include "tests/cli/cliFixture.h"
#include "tests/cli/runProcess.h"

namespace {

using quil::test::exists;
using quil::test::readText;
using quil::test::vertexLines;
using quil::test::writeText;

/// A quad grid OBJ of (n+1)^2 vertices over UV [0,1]^2 with z = bump(u, v).
std::string gridObj(int n, double bump) {
  std::ostringstream o;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const double u = static_cast<double>(i) / n, v = static_cast<double>(j) / n;
      // The factor 16 makes the bump reach its full height in the middle, where u(1-u)v(1-v) is
      // 1/16, and it is zero along the border. With n = 6 and bump 0.5 the middle vertex has z =
      // 0.5 + 0.05 = 0.55, the last part from the slope 0.1 * u.
      o << "v " << u << ' ' << v << ' ' << bump * u * (1 - u) * v * (1 - v) * 16 + 0.1 * u << "\n";
    }
  }
  for (int j = 0; j <= n; ++j) {
    // The small shifts keep every UV strictly inside 0 to 1 and keep the vertices of the 9 grid
    // off those of the 6 grid: 3.013 / 9.03 is 0.33367 where 2.013 / 6.03 is 0.33383.
    for (int i = 0; i <= n; ++i) o << "vt " << (i + 0.013) / (n + 0.03) << ' ' << (j + 0.011) / (n + 0.03) << "\n";
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // OBJ indices start at 1 and a row has n + 1 vertices. For n = 9 the first face is 1, 2, 12,
      // 11, which goes around the quad. Each vertex uses the UV of the same index.
      const int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
      o << "f " << a << '/' << a << ' ' << b << '/' << b << ' ' << c << '/' << c << ' ' << d << '/' << d << "\n";
    }
  }
  return o.str();
}

class MembersCliTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() writes the final name into this array, so it must be a writable array and not a
    // pointer to a literal. Each test gets a folder of its own.
    char tmpl[] = "/tmp/quilmorph-members-XXXXXX";
    dir_ = mkdtemp(tmpl);
    writeText(path("base.obj"), gridObj(9, 0.0));  // 100 vertices
    writeText(path("pre.obj"), gridObj(6, 0.0));
    // PRE and target share faces and UVs and differ only by the bump, so the deformation is zero
    // on the border and largest in the middle.
    writeText(path("target.obj"), gridObj(6, 0.5));
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  ProcessResult deform(const std::string& out, const std::vector<std::string>& more = {}) const {
    std::vector<std::string> args = {QUIL_TOOL, "deform",        "--base",    path("base.obj"),
                                     "--pre",   path("pre.obj"), "--target",  path("target.obj"),
                                     "--out",   path(out),       "--absolute"};
    // Added last, after the fixed options, so a test states only what it changes.
    args.insert(args.end(), more.begin(), more.end());
    return runProcess(args);
  }

  std::string dir_;
};

TEST_F(MembersCliTest, OnlyTheListedVerticesMove) {
  // One file with the forms a reader must accept: a comment line, a blank line, spaces before a
  // number, a comment after it, a carriage return, and numbers out of order. In rows of 10, the
  // indices 11, 44, 57 and 88 are all inside the grid, where the bump is not zero.
  writeText(path("members.txt"), "# a few inside\n57\n11\n\n  44  # the middle\r\n88\n");
  const ProcessResult all = deform("all.obj");
  ASSERT_EQ(0, all.exitCode) << all.err;
  // An envelope of 0 gives the undeformed positions as the tool itself prints them, so vertices
  // can be compared as lines of text without a tolerance.
  const ProcessResult none = deform("none.obj", {"--envelope", "0"});
  ASSERT_EQ(0, none.exitCode) << none.err;
  const ProcessResult some = deform("some.obj", {"--members", path("members.txt")});
  ASSERT_EQ(0, some.exitCode) << some.err;

  const std::vector<std::string> moved = vertexLines(readText(path("all.obj")));
  const std::vector<std::string> kept = vertexLines(readText(path("none.obj")));
  const std::vector<std::string> got = vertexLines(readText(path("some.obj")));
  ASSERT_EQ(100u, got.size());
  for (size_t i = 0; i < got.size(); ++i) {
    const bool member = i == 11 || i == 44 || i == 57 || i == 88;
    EXPECT_EQ(member ? moved[i] : kept[i], got[i]) << "vertex " << i;
    if (member) {
      // If a member stood still in the full run too, its line would match either way and prove
      // nothing.
      EXPECT_NE(kept[i], moved[i]) << "vertex " << i << " does not move at all";
    }
  }
}

// The node prints "hallo" when its set changes: a line of the host's, not of the tool's.
TEST_F(MembersCliTest, NodeOutputGoesToTheHostLogOrWithVerbose) {
  writeText(path("members.txt"), "11\n44\n");
  struct Run {
    std::vector<std::string> options;
    bool onTerminal;
  };
  // The node's line reaches standard output only with "--verbose"; the default and the quiet run
  // must both keep it out.
  const Run runs[] = {{{}, false}, {{"--quiet"}, false}, {{"--verbose"}, true}};
  for (const Run& run : runs) {
    std::vector<std::string> more = {"--members", path("members.txt"), "--host-log", path("host.log")};
    more.insert(more.end(), run.options.begin(), run.options.end());
    const ProcessResult r = deform("out.obj", more);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(run.onTerminal, r.out.find("hallo") != std::string::npos) << r.out;
    // Quiet means that nothing at all is printed, not only that the node's line is missing.
    if (run.options == std::vector<std::string>{"--quiet"}) {
      EXPECT_EQ("", r.out);
    }
    // Checked for all three runs: the log receives the line whatever the terminal shows, marked
    // with the stream it came from.
    EXPECT_NE(std::string::npos, readText(path("host.log")).find("stdout: hallo\n"));
  }
}

struct RefusalCase {
  const char* name;
  const char* text;
  const char* message;  // after "<file>:"
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusals[] = {
    {"Repeated", "5\n# again\n5\n", "3: vertex 5 is listed twice (first on line 1)"},
    {"PastTheBase", "3\n100\n", "2: vertex index 100 out of range (100 vertices)"},
    {"NotAnIndex", "3\nfive\n", "2: 'five' is not a vertex index (a whole number from 0)"},
    // An empty set would deform nothing, so the run is refused rather than left to say nothing was bound.
    {"Empty", "", " no vertex is a member"},
    {"CommentsAndBlankLinesOnly", "# none yet\n\n  # 5\n", " no vertex is a member"},
};

class MembersRefusalTest : public MembersCliTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(MembersRefusalTest, IsAUsageErrorNamingFileAndLine) {
  writeText(path("members.txt"), GetParam().text);
  const ProcessResult r = deform("out.obj", {"--members", path("members.txt")});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_NE(std::string::npos, r.err.find(path("members.txt") + ":" + GetParam().message)) << r.err;
  EXPECT_FALSE(exists(path("out.obj")));
}

INSTANTIATE_TEST_SUITE_P(Cli, MembersRefusalTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

TEST_F(MembersCliTest, MissingFileIsRefused) {
  const ProcessResult r = deform("out.obj", {"--members", path("nowhere.txt")});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_NE(std::string::npos, r.err.find("nowhere.txt")) << r.err;
  EXPECT_FALSE(exists(path("out.obj")));
}

TEST_F(MembersCliTest, BindingKeepsNonMembersUnboundAndReloads) {
  // The same set as in OnlyTheListedVerticesMove but in another order: only membership counts.
  writeText(path("members.txt"), "88\n44\n11\n57\n");
  const ProcessResult first =
      deform("first.obj", {"--method", "node", "--members", path("members.txt"), "--binding", path("set.qmb")});
  ASSERT_EQ(0, first.exitCode) << first.err;
  quil::io::StoredBinding binding;
  std::string error;
  // Decoded directly, since the meshes alone cannot tell an unbound vertex from one bound but not
  // moved.
  ASSERT_TRUE(quil::io::decodeBinding(readText(path("set.qmb")), binding, error)) << error;
  ASSERT_EQ(100u, binding.baseCount());
  for (size_t i = 0; i < binding.points.size(); ++i) {
    const bool member = i == 11 || i == 44 || i == 57 || i == 88;
    // All 100 points are stored, members or not, so the index of a point remains the index of its
    // vertex.
    EXPECT_EQ(member, binding.points[i].bound()) << "vertex " << i;
  }

  // Reloaded with the same set: no search, the same result.
  const ProcessResult again = deform(
      "again.obj", {"--members", path("members.txt"), "--binding", path("set.qmb"), "--host-log", path("again.log")});
  ASSERT_EQ(0, again.exitCode) << again.err;
  EXPECT_EQ(readText(path("first.obj")), readText(path("again.obj")));
  // The search writes progress lines to the host log, so their absence shows that the binding was
  // taken from the file.
  EXPECT_EQ(std::string::npos, readText(path("again.log")).find("progress:"));

  // Reloaded for every vertex: the unbound ones keep their positions.
  const ProcessResult whole = deform("whole.obj", {"--binding", path("set.qmb")});
  ASSERT_EQ(0, whole.exitCode) << whole.err;
  EXPECT_EQ(readText(path("first.obj")), readText(path("whole.obj")));
}

// The face binder binds outside the node, which alone knows the set: the non-members must still be
// saved unbound and counted as left in place.
TEST_F(MembersCliTest, FaceBindingKeepsNonMembersUnboundAndReloads) {
  writeText(path("members.txt"), "88\n44\n11\n57\n");
  const auto member = [](size_t i) { return i == 11 || i == 44 || i == 57 || i == 88; };
  // The undeformed positions, to tell below which vertices moved.
  const ProcessResult kept = deform("kept.obj", {"--envelope", "0"});
  ASSERT_EQ(0, kept.exitCode) << kept.err;
  const ProcessResult first =
      deform("first.obj", {"--members", path("members.txt"), "--method", "faces", "--binding", path("set.qmb")});
  ASSERT_EQ(0, first.exitCode) << first.err;
  EXPECT_NE(std::string::npos, first.out.find("binding by faces, 100 points: ")) << first.out;
  // 100 vertices less the 4 members.
  EXPECT_NE(std::string::npos, first.out.find(", 96 left in place")) << first.out;

  quil::io::StoredBinding binding;
  std::string error;
  ASSERT_TRUE(quil::io::decodeBinding(readText(path("set.qmb")), binding, error)) << error;
  ASSERT_EQ(100u, binding.baseCount());
  EXPECT_EQ(quil::io::BindingMethod::Faces, binding.method);
  for (size_t i = 0; i < binding.points.size(); ++i) {
    EXPECT_EQ(member(i), binding.points[i].bound()) << "vertex " << i;
  }
  const std::vector<std::string> keptLines = vertexLines(readText(path("kept.obj")));
  const std::vector<std::string> firstLines = vertexLines(readText(path("first.obj")));
  ASSERT_EQ(100u, firstLines.size());
  for (size_t i = 0; i < firstLines.size(); ++i) {
    // Tests both directions at once: a member's line must differ from the undeformed one, and any
    // other line must be equal to it.
    EXPECT_EQ(member(i), keptLines[i] != firstLines[i]) << "vertex " << i;
  }

  // Reused with the same set and without one: the non-members stay where they are.
  const ProcessResult again = deform("again.obj", {"--members", path("members.txt"), "--binding", path("set.qmb")});
  ASSERT_EQ(0, again.exitCode) << again.err;
  EXPECT_EQ(readText(path("first.obj")), readText(path("again.obj")));
  // No set is given here, so only the unbound points in the file can keep the other 96 vertices in
  // place.
  const ProcessResult whole = deform("whole.obj", {"--binding", path("set.qmb")});
  ASSERT_EQ(0, whole.exitCode) << whole.err;
  EXPECT_EQ(readText(path("first.obj")), readText(path("whole.obj")));
}

}  // namespace
