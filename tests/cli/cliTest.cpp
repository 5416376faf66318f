/*
 * Runs the quilmorph command-line tool on small generated meshes and checks its exit code, its
 * printed text and the files it writes. The fixture makes a temporary folder holding one grid each
 * for BASE, PRE and TARGET; deformArgs builds the plain command on them, run appends the options
 * of a test and hands the list to runProcess, and the test reads the results back through path.
 * Runs of one test share that folder, so each needs its own output name, or the earlier output has
 * to be removed first. The table of bad inputs goes through a parameterized fixture, which changes
 * files or arguments before a single run that must fail.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cliFixture.h"
#include "tests/cli/runProcess.h"

namespace {

using quil::test::exists;
using quil::test::readText;
using quil::test::writeText;

/// A quad grid OBJ over UV [0,1]^2 with z = bump(u, v) and the lines exporters add.
std::string gridObj(int n, double bump, bool triangles = false) {
  std::ostringstream o;
  o << "# made by a test\nmtllib scene.mtl\no grid\ng patch\n";
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      double u = static_cast<double>(i) / n, v = static_cast<double>(j) / n;
      // The factor 16 makes `bump` the height at the centre: at u = v = 0.5 the product is 0.25 *
      // 0.25 * 16 = 1. On the border z stays 0.
      double z = bump * u * (1 - u) * v * (1 - v) * 16;
      o << "v " << u << ' ' << v << ' ' << z << "\n";
    }
  }
  for (int j = 0; j <= n; ++j) {
    // The offsets keep the UVs strictly inside the unit square: for n = 9, u runs from 0.013 /
    // 9.03 to 9.013 / 9.03. They differ between u and v, so UVs are not equal to the positions' u
    // and v.
    for (int i = 0; i <= n; ++i) o << "vt " << (i + 0.013) / (n + 0.03) << ' ' << (j + 0.011) / (n + 0.03) << "\n";
  }
  o << "vn 0 0 1\nusemtl skin\ns 1\n";
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // OBJ indexes start at 1 and a row holds n + 1 vertices. For n = 6 the first cell is a = 1,
      // b = 2, c = 9, d = 8, counter-clockwise. The same number serves as the vt index because
      // both loops above run in the same order.
      int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
      if (triangles) {
        // Triangles split the cell along a-c and name the single normal; quads below leave the
        // normal out, so both corner forms get parsed.
        o << "f " << a << '/' << a << "/1 " << b << '/' << b << "/1 " << c << '/' << c << "/1\n";
        o << "f " << a << '/' << a << "/1 " << c << '/' << c << "/1 " << d << '/' << d << "/1\n";
      } else {
        o << "f " << a << '/' << a << ' ' << b << '/' << b << ' ' << c << '/' << c << ' ' << d << '/' << d << "\n";
      }
    }
  }
  return o.str();
}

// Gives each test a fresh folder with a valid set of inputs, which a test may overwrite before it
// runs the tool.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/quilmorph-cli-XXXXXX";
    dir_ = mkdtemp(tmpl);
    // BASE has 10 x 10 = 100 points in quads; PRE and TARGET have 7 x 7 = 49 in triangles. Several
    // tests expect these numbers in the output, so a change of size here must be carried over to
    // them.
    writeText(path("base.obj"), gridObj(9, 0.0));
    writeText(path("pre.obj"), gridObj(6, 0.0, true));
    writeText(path("target.obj"), gridObj(6, 0.5, true));
  }
  // gtest calls this after a failed ASSERT too, so the files of a failing test are gone unless
  // this line is disabled.
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

 public:
  // Public because the prepare functions of the bad-input table reach it through a CliTest
  // pointer.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 protected:
  // `out` is a name inside the test folder, not a full path. Each option is followed directly by
  // its value, which the bad-input test relies on when it swaps a value.
  std::vector<std::string> deformArgs(const std::string& out = "out.obj") const {
    return {QUIL_TOOL,       "deform",   "--base",           path("base.obj"), "--pre",
            path("pre.obj"), "--target", path("target.obj"), "--out",          path(out)};
  }

  // `args` is taken by value, so the extra options are added to a copy. With onTerminal the caller
  // should look at noTerminal in the result before judging anything else.
  static ProcessResult run(std::vector<std::string> args, const std::vector<std::string>& more = {},
                           bool onTerminal = false) {
    args.insert(args.end(), more.begin(), more.end());
    return runProcess(args, onTerminal);
  }

  std::string dir_;
};

TEST_F(CliTest, BindingIsMadeOnceAndReusedBitForBit) {
  auto first = run(deformArgs("first.obj"),
                   {"--method", "node", "--binding", path("bind.qmb"), "--host-log", path("first.log")});
  ASSERT_EQ(0, first.exitCode) << first.err;
  ASSERT_TRUE(exists(path("bind.qmb")));
  EXPECT_NE(std::string::npos, readText(path("first.log")).find("progress: begin"));

  // No --method is given this time, yet OUT must equal that of the node run above.
  auto second = run(deformArgs("second.obj"), {"--binding", path("bind.qmb"), "--host-log", path("second.log")});
  ASSERT_EQ(0, second.exitCode) << second.err;
  EXPECT_EQ(readText(path("first.obj")), readText(path("second.obj")));
  const std::string log = readText(path("second.log"));
  // The three point arrays and then the three length arrays must be read back to back, in this
  // order, with no other line between them.
  EXPECT_NE(std::string::npos, log.find("info: Reading pointsA..\ninfo: Reading pointsB..\ninfo: Reading pointsC..\n"
                                        "info: Reading Lengths..\ninfo: Reading Lengths..\ninfo: Reading Lengths..\n"));
  // A progress line would mean that the search ran again instead of the binding being restored.
  EXPECT_EQ(std::string::npos, log.find("progress:"));
  EXPECT_EQ(std::string::npos, log.find("Not inside"));
  // The host's own lines go to the log; the terminal shows them only with --verbose.
  EXPECT_EQ(std::string::npos, second.out.find("Reading pointsA.."));
}

TEST_F(CliTest, BothApiLevelsGiveTheSameResult) {
  auto a = run(deformArgs("a.obj"), {"--method", "node", "--api", "201502", "--host-log", path("a.log")});
  auto b = run(deformArgs("b.obj"), {"--method", "node", "--api", "201600"});
  ASSERT_EQ(0, a.exitCode) << a.err;
  ASSERT_EQ(0, b.exitCode) << b.err;
  EXPECT_EQ(readText(path("a.obj")), readText(path("b.obj")));
  // At level 201502 the progress shows up in the log as a progressWindow command, unlike the
  // "progress:" lines that the tests without --api look for.
  EXPECT_NE(std::string::npos, readText(path("a.log")).find("command:  progressWindow -title"));
}

// A text with every staged file's name ("/.NAME.quil-staged") put as "/STAGED".
std::string withoutStagedNames(std::string text) {
  const std::string suffix = ".quil-staged";
  // Each round cuts from the last "/." before the suffix to the suffix's end:
  // "/tmp/x/.a.obj.quil-staged" becomes "/tmp/x/STAGED". The replacement lacks the suffix, so the
  // loop ends; without the break below, a suffix with no "/." before it would be found forever.
  for (size_t end; (end = text.find(suffix)) != std::string::npos;) {
    const size_t begin = text.rfind("/.", end);
    if (begin == std::string::npos) break;
    text.replace(begin, end + suffix.size() - begin, "/STAGED");
  }
  return text;
}

// Every level from 201600 on shares its evaluation path (progress through the computation, the same
// messages and trace): OUT, the binding file and the host log are those of 201600, byte for byte.
TEST_F(CliTest, LaterLevelsWriteWhat201600Writes) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"relative", {"--method", "node"}},
      {"absolute", {"--method", "node", "--absolute"}},
      {"faces", {"--method", "faces"}},
      {"surface", {"--method", "surface"}},
      {"weighted", {"--method", "node", "--envelope", "0.5"}},
  };
  // Runs one case at one level and returns OUT, the binding, the cleaned log and the printed text,
  // so that a single comparison covers all four. The name holds case and level, so no run picks up
  // a binding made by another.
  const auto outputs = [&](const std::string& level, const std::string& name, const std::vector<std::string>& extra) {
    std::vector<std::string> more = {
        "--api", level, "--binding", path(name + ".qmb"), "--host-log", path(name + ".log")};
    more.insert(more.end(), extra.begin(), extra.end());
    const auto r = run(deformArgs(name + ".obj"), more);
    EXPECT_EQ(0, r.exitCode) << r.err;
    // The log names the staged files the host command wrote, which differ from run to run.
    const std::string log = withoutStagedNames(readText(path(name + ".log")));
    return std::vector<std::string>{readText(path(name + ".obj")), readText(path(name + ".qmb")), log, r.out};
  };
  // The list is split at blanks. Levels up to 201600 are passed over, 201600 itself being the one
  // compared against.
  std::istringstream levels(QUIL_API_LEVEL_LIST);
  int later = 0;
  for (std::string level; levels >> level;) {
    if (std::stoll(level) <= 201600) continue;
    ++later;
    for (const auto& [name, extra] : cases) {
      SCOPED_TRACE(level + " " + name);
      EXPECT_EQ(outputs("201600", std::string(name) + "-201600", extra),
                outputs(level, std::string(name) + "-" + level, extra));
    }
  }
  // The stand-in builds 20240000 too: the comparison is never empty.
  EXPECT_LE(1, later) << QUIL_API_LEVEL_LIST;
}

// The dump is compared as well as OUT, since it shows the triangle and weights found for each
// point. The printed text must match too, so it can name neither the search nor the output file.
TEST_F(CliTest, ReferenceAndFastSearchAgree) {
  auto fast = run(deformArgs("fast.obj"), {"--method", "node", "--dump-correspondence", path("fast.csv")});
  auto reference = run(deformArgs("reference.obj"),
                       {"--method", "node", "--search", "reference", "--dump-correspondence", path("ref.csv")});
  ASSERT_EQ(0, fast.exitCode) << fast.err;
  ASSERT_EQ(0, reference.exitCode) << reference.err;
  EXPECT_EQ(readText(path("ref.csv")), readText(path("fast.csv")));
  EXPECT_EQ(readText(path("reference.obj")), readText(path("fast.obj")));
  EXPECT_EQ(fast.out, reference.out);
}

TEST_F(CliTest, OutputKeepsEveryLineButTheVertexPositions) {
  std::string base = gridObj(9, 0.0);
  // "v 0 0 0\n" is the first vertex and 8 characters long. getline splits at "\n" only, so the
  // "\r" stays at the end of the line and is checked with the w below.
  base.replace(base.find("v 0 0 0\n"), 8, "v 0 0 0 1.0\r\n");  // a w and a CRLF line end survive too
  writeText(path("base.obj"), base);
  auto r = run(deformArgs(), {"--absolute"});
  ASSERT_EQ(0, r.exitCode) << r.err;
  std::istringstream in(base), out(readText(path("out.obj")));
  std::string a, b;
  int moved = 0;
  while (std::getline(in, a)) {
    ASSERT_TRUE(std::getline(out, b));
    // The blank in "v " keeps "vt" and "vn" lines out of this branch; they must come through
    // unchanged.
    if (a.rfind("v ", 0) == 0) {
      if (a != b) ++moved;
      if (a.find(" 1.0\r") != std::string::npos) {
        EXPECT_EQ(" 1.0\r", b.substr(b.size() - 5));
      }
    } else {
      EXPECT_EQ(a, b);
    }
  }
  // OUT may not have lines beyond those of BASE. The count after it makes sure that a plain copy
  // of BASE does not pass.
  EXPECT_FALSE(std::getline(out, b));
  EXPECT_GT(moved, 0);
}

TEST_F(CliTest, FramesAreBoundOnceAndEvaluatedEach) {
  // The bumps are 0.2, 0.4 and 0.6, so the frames' results must differ.
  for (int f = 1; f <= 3; ++f) writeText(path("target." + std::to_string(f) + ".obj"), gridObj(6, 0.2 * f, true));
  auto r =
      run({QUIL_TOOL, "deform", "--base", path("base.obj"), "--pre", path("pre.obj"), "--target", path("target.%d.obj"),
           "--out", path("out.%03d.obj"), "--frames", "1:3", "--host-log", path("f.log"), "--method", "node"});
  ASSERT_EQ(0, r.exitCode) << r.err;
  for (const char* name : {"out.001.obj", "out.002.obj", "out.003.obj"}) {
    EXPECT_TRUE(exists(path(name))) << name;
  }
  EXPECT_NE(readText(path("out.001.obj")), readText(path("out.003.obj")));
  const std::string log = readText(path("f.log"));
  // Equal first and last positions mean there is no second "begin".
  EXPECT_EQ(log.find("progress: begin"), log.rfind("progress: begin"));  // one binding
  EXPECT_NE(std::string::npos, r.out.find("3 frames, 100 points"));
}

TEST_F(CliTest, ProgressBarIsDrawnOnlyOnATerminal) {
  // The bar shows the node's search.
  auto terminal = run(deformArgs("t.obj"), {"--method", "node"}, true);
  if (terminal.noTerminal) GTEST_SKIP() << "no pseudo-terminal on this machine";
  auto piped = run(deformArgs("p.obj"), {"--method", "node"});
  auto quiet = run(deformArgs("q.obj"), {"--method", "node", "--quiet"}, true);
  ASSERT_EQ(0, terminal.exitCode) << terminal.err;
  ASSERT_EQ(0, piped.exitCode) << piped.err;
  ASSERT_EQ(0, quiet.exitCode) << quiet.err;
  EXPECT_NE(std::string::npos, terminal.err.find("binding ["));
  EXPECT_EQ(std::string::npos, piped.err.find("binding ["));
  // --quiet prints errors only, the bar included.
  EXPECT_EQ(std::string::npos, quiet.err.find("binding ["));
  EXPECT_TRUE(quiet.out.empty());
}

TEST_F(CliTest, CorrespondenceDumpHasOneRowPerPoint) {
  auto r = run(deformArgs(), {"--dump-correspondence", path("c.csv")});
  ASSERT_EQ(0, r.exitCode) << r.err;
  std::istringstream csv(readText(path("c.csv")));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ("index,a,b,c,wa,wb,wc", line);
  int rows = 0;
  while (std::getline(csv, line)) ++rows;
  // One row for each of the 10 x 10 BASE points, the header having been read already.
  EXPECT_EQ(100, rows);
}

TEST_F(CliTest, HelpAndVersion) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{QUIL_TOOL, "--help"}, std::vector<std::string>{QUIL_TOOL, "deform", "--help"}}) {
    auto r = runProcess(args);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_NE(std::string::npos, r.out.find("--binding")) << args.back();
  }
  auto v = runProcess({QUIL_TOOL, "--version"});
  EXPECT_EQ(0, v.exitCode);
  EXPECT_NE(std::string::npos, v.out.find("quilmorph 1.0"));
}

// A usage error names the help of the command it was made on.
TEST_F(CliTest, UsageErrorPointsToTheHelpOfItsCommand) {
  // Only --pre is missing here, so the whole error line can be compared. The deform command below
  // lacks several options, and only the hint at the end is checked.
  const auto bind = runProcess({QUIL_TOOL, "bind", "--base", path("base.obj"), "--binding", path("b.qmb")});
  EXPECT_EQ(2, bind.exitCode);
  EXPECT_EQ("quilmorph: error: --pre is required (see quilmorph bind --help)\n", bind.err);
  const auto deform = runProcess({QUIL_TOOL, "deform", "--base", path("base.obj")});
  EXPECT_EQ(2, deform.exitCode);
  EXPECT_NE(std::string::npos, deform.err.find("(see quilmorph deform --help)")) << deform.err;
}

// Each point follows its own vertex: the summary says so, and says nothing of the binding's quality.
TEST_F(CliTest, SameTopoSummarySaysWhatItDid) {
  // BASE is now the same mesh as PRE, so points that follow their own vertices must land exactly
  // on TARGET.
  writeText(path("base.obj"), gridObj(6, 0.0, true));
  auto r = run(deformArgs(), {"--same-topo"});
  ASSERT_EQ(0, r.exitCode) << r.err;
  EXPECT_EQ("quilmorph: --same-topo: each of the 49 points follows its own vertex of PRE and TARGET\n", r.out);
  EXPECT_EQ(quil::test::vertexLines(readText(path("target.obj"))), quil::test::vertexLines(readText(path("out.obj"))));
}

// One failing run: what to change first, what to add to the command and what the error has to
// mention.
struct BadInput {
  // Also the test's name in gtest, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::function<void(CliTest*)> prepare;  // changes the files
  // "@" counts only as the first character of an argument.
  std::vector<std::string> extra;         // further arguments; "@" is replaced by the test folder
  const char* message;                    // part of the one error line
};

// Names the case in test listings.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class CliBadInputTest : public CliTest, public ::testing::WithParamInterface<BadInput> {
 public:
  using CliTest::path;
};

// Declared ahead because the functions in the table call it.
void put(CliTest* t, const char* name, const std::string& text);

const BadInput kBadInputs[] = {
    {"MissingBase", [](CliTest*) {}, {"--base", "@/none.obj"}, "none.obj"},
    {"MissingWeights", [](CliTest*) {}, {"--weights", "@/none.txt"}, "none.txt"},
    {"EmptyObj", [](CliTest* t) { put(t, "base.obj", "# nothing\n"); }, {}, "base.obj"},
    {"IndexOutOfRange", [](CliTest* t) { put(t, "base.obj", gridObj(3, 0) + "f 1/1 2/2 99/3\n"); }, {}, "base.obj:"},
    {"NotANumber", [](CliTest* t) { put(t, "pre.obj", "v 0 x 0\n" + gridObj(6, 0, true)); }, {}, "pre.obj:1"},
    {"NanCoordinate",
     [](CliTest* t) { put(t, "target.obj", "v 0 nan 0\n" + gridObj(6, 0, true)); },
     {},
     "target.obj:1"},
    {"InfiniteCoordinate", [](CliTest* t) { put(t, "base.obj", "v 0 0 inf\n" + gridObj(9, 0)); }, {}, "base.obj:1"},
    {"FaceOfTwoCorners", [](CliTest* t) { put(t, "base.obj", gridObj(3, 0) + "f 1/1 2/2\n"); }, {}, "base.obj:"},
    {"NormalIndexOutOfRange",
     [](CliTest* t) { put(t, "pre.obj", gridObj(6, 0, true) + "f 1/1/9 2/2/1 3/3/1\n"); },
     {},
     "pre.obj:"},
    {"NoUvs", [](CliTest* t) { put(t, "target.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"); }, {}, "target.obj"},
    {"PreTargetCountsDiffer", [](CliTest* t) { put(t, "target.obj", gridObj(5, 0, true)); }, {}, "same vertices"},
    {"WeightsWrongCount", [](CliTest* t) { put(t, "w.txt", "1\n0.5\n"); }, {"--weights", "@/w.txt"}, "w.txt"},
    {"BadWeight", [](CliTest* t) { put(t, "w.txt", "x\n"); }, {"--weights", "@/w.txt"}, "w.txt:1"},
    {"GarbledBinding", [](CliTest* t) { put(t, "b.qmb", "QUILBIND garbage"); }, {"--binding", "@/b.qmb"}, "b.qmb"},
    {"TruncatedBinding",
     [](CliTest* t) {
       // Writes to made.obj, as the test later requires that out.obj does not exist.
       auto made =
           runProcess({QUIL_TOOL, "deform", "--base", t->path("base.obj"), "--pre", t->path("pre.obj"), "--target",
                       t->path("target.obj"), "--out", t->path("made.obj"), "--binding", t->path("b.qmb")});
       std::string bytes = readText(t->path("b.qmb"));
       // Half of a real binding keeps its genuine beginning, so the failure has to come from the
       // missing rest, unlike in the garbled case.
       put(t, "b.qmb", bytes.substr(0, bytes.size() / 2));
     },
     {"--binding", "@/b.qmb"},
     "b.qmb"},
    {"SameTopoTargetTooSmall", [](CliTest*) {}, {"--same-topo"}, "--same-topo"},
    {"BadEnvelope", [](CliTest*) {}, {"--envelope", "strong"}, "--envelope"},
    {"BadApi", [](CliTest*) {}, {"--api", "2017"}, "201502, 201600 or 20240000"},
    {"OtherLevelModule", [](CliTest*) {}, {"--plugin", QUIL_OTHER_MODULE}, "API level '201502'"},
    {"BadFramePattern", [](CliTest*) {}, {"--frames", "1:2", "--target", "@/t.%s.obj"}, "--target"},
    {"BadFrameRange", [](CliTest*) {}, {"--frames", "3:1"}, "--frames"},
};

void put(CliTest* t, const char* name, const std::string& text) {
  // The cast holds because the test body below passes its own `this`, which is a CliBadInputTest.
  writeText(static_cast<CliBadInputTest*>(t)->path(name), text);
}

TEST_P(CliBadInputTest, FailsWithOneClearLineAndWritesNothing) {
  const BadInput& c = GetParam();
  c.prepare(this);
  std::vector<std::string> args = deformArgs();
  for (size_t k = 0; k < c.extra.size(); ++k) {
    std::string a = c.extra[k];
    if (a[0] == '@') a = dir_ + a.substr(1);
    // An option the command already has gets the new value instead.
    auto given = std::find(args.begin(), args.end(), a);
    // For {"--base", "@/none.obj"} the option is found in the command, its value is overwritten
    // and k moves past the new value. "--weights" is not in the command, so it and its value are
    // appended in two rounds.
    if (given != args.end() && given + 1 != args.end() && k + 1 < c.extra.size()) {
      std::string v = c.extra[++k];
      *(given + 1) = v[0] == '@' ? dir_ + v.substr(1) : v;
      continue;
    }
    args.push_back(a);
  }
  auto r = runProcess(args);
  EXPECT_NE(0, r.exitCode);
  // runProcess reports death by a signal as -1, which the check for nonzero alone would let
  // through.
  EXPECT_NE(-1, r.exitCode) << "killed by a signal";
  EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
  EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
  EXPECT_FALSE(exists(path("out.obj")));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliBadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& param) { return param.param.name; });

TEST_F(CliTest, BindingForReorderedMeshOfTheSameSizeIsRefused) {
  ASSERT_EQ(0, run(deformArgs(), {"--binding", path("b.qmb")}).exitCode);
  // The successful first run wrote this file; left in place, it would fail the last check.
  std::remove(path("out.obj").c_str());
  // Same vertex count, other faces: a re-exported mesh, for instance.
  writeText(path("base.obj"), gridObj(9, 0.0, true));
  auto r = run(deformArgs(), {"--binding", path("b.qmb")});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_NE(std::string::npos, r.err.find("other meshes")) << r.err;
  EXPECT_FALSE(exists(path("out.obj")));
}

TEST_F(CliTest, NoBindingIsSavedWhenNothingWasBound) {
  // With an envelope of 0 the run still succeeds: OUT equals BASE byte for byte, and no binding
  // file appears although one was asked for.
  auto r = run(deformArgs(), {"--method", "node", "--envelope", "0", "--binding", path("b.qmb")});
  ASSERT_EQ(0, r.exitCode) << r.err;
  EXPECT_FALSE(exists(path("b.qmb")));
  EXPECT_EQ(readText(path("base.obj")), readText(path("out.obj")));
}

TEST_F(CliTest, FailedSequenceLeavesNoOutput) {
  writeText(path("target.1.obj"), gridObj(6, 0.2, true));
  // This frame has 36 vertices against 49. Frame 1 is valid by itself, so its missing OUT shows
  // that outputs appear only once the whole sequence has worked, and the same goes for the
  // binding.
  writeText(path("target.2.obj"), gridObj(5, 0.2, true));  // other vertices than frame 1
  auto r = run({QUIL_TOOL, "deform", "--base", path("base.obj"), "--pre", path("pre.obj"), "--target",
                path("target.%d.obj"), "--out", path("out.%d.obj"), "--frames", "1:2", "--binding", path("b.qmb")});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_NE(std::string::npos, r.err.find("target.2.obj")) << r.err;
  EXPECT_FALSE(exists(path("out.1.obj")));
  EXPECT_FALSE(exists(path("b.qmb")));
}

TEST_F(CliTest, BindingForOtherMeshesIsRefused) {
  ASSERT_EQ(0, run(deformArgs(), {"--binding", path("b.qmb")}).exitCode);
  std::remove(path("out.obj").c_str());
  // Now 81 points against the 100 the binding was made for; the error must name the binding file.
  writeText(path("base.obj"), gridObj(8, 0.0));
  auto r = run(deformArgs(), {"--binding", path("b.qmb")});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_NE(std::string::npos, r.err.find("b.qmb")) << r.err;
  EXPECT_FALSE(exists(path("out.obj")));
}

}  // namespace
