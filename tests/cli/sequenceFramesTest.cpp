// Frames of a sequence after the first reuse its faces and UVs when every byte but their vertices'
// x y z matches it, and are read whole otherwise: either way each OUT must be the one a run of that
// frame alone writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/cli/cliFixture.h"
#include "tests/cli/frameGridObj.h"
#include "tests/cli/runProcess.h"

namespace {

using quil::test::exists;
using quil::test::frameGridObj;
using quil::test::readText;
using quil::test::writeText;

// Gives each test a fresh folder and nothing in it; the tests write all their meshes themselves.
class SequenceFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/quilmorph-frames-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST_F(SequenceFramesTest, EachFrameWritesWhatARunOfItAloneWrites) {
  writeText(path("base.obj"), frameGridObj(11, 0.0));
  writeText(path("pre.obj"), frameGridObj(7, 0.0));
  // Frame 2 has other bytes around its coordinates (read whole); frames 3 and 4 have frame 1's layout.
  writeText(path("t.1.obj"), frameGridObj(7, 0.3));
  writeText(path("t.2.obj"), frameGridObj(7, 0.6, "# frame 2, exported again", "  "));
  writeText(path("t.3.obj"), frameGridObj(7, -0.4));
  writeText(path("t.4.obj"), frameGridObj(7, 1.25));
  // Every run names the same binding file, so the single runs and the sequence deform with one
  // binding and differ only in how the frames are read.
  const std::vector<std::string> common = {QUIL_TOOL, "deform",        "--quiet",   "--base",     path("base.obj"),
                                           "--pre",   path("pre.obj"), "--binding", path("b.qmb")};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = common;
    args.insert(args.end(), more.begin(), more.end());
    return runProcess(args, false);
  };
  // Runs first so that the binding file exists for the later runs. Its output also serves as frame
  // 1's single run, which is why the loop below starts its own runs at frame 2.
  const auto bound = with({"--target", path("t.1.obj"), "--out", path("alone.1.obj")});
  ASSERT_EQ(0, bound.exitCode) << bound.err;
  const auto sequence = with({"--target", path("t.%d.obj"), "--out", path("seq.%d.obj"), "--frames", "1:4"});
  ASSERT_EQ(0, sequence.exitCode) << sequence.err;
  for (int f = 1; f <= 4; ++f) {
    const std::string n = std::to_string(f);
    if (f > 1) {
      const auto alone = with({"--target", path("t." + n + ".obj"), "--out", path("alone." + n + ".obj")});
      ASSERT_EQ(0, alone.exitCode) << alone.err;
    }
    // The whole files are compared as text, so faces, UVs and number formatting must match as well
    // as positions.
    EXPECT_EQ(readText(path("alone." + n + ".obj")), readText(path("seq." + n + ".obj"))) << "frame " << f;
  }
  // Frames 3 and 4 share a layout but not their coordinates. If their outputs were equal, the
  // comparisons above could pass with the target having no effect.
  EXPECT_NE(readText(path("seq.3.obj")), readText(path("seq.4.obj")));
}

// Another layout (the same faces with other UV indices) is read whole and used; other faces stop the run.
TEST_F(SequenceFramesTest, AFrameOfAnotherLayoutIsReadWholeButMustHavePresFaces) {
  writeText(path("base.obj"), frameGridObj(11, 0.0));
  writeText(path("pre.obj"), frameGridObj(7, 0.0));
  writeText(path("t.1.obj"), frameGridObj(7, 0.3));
  const std::string first = "f 1/1 2/2 10/10\n";
  // otherFaces is copied before either text is edited, so the one ASSERT below covers both
  // replacements.
  std::string otherUvs = frameGridObj(7, 0.3), otherFaces = otherUvs;
  ASSERT_NE(std::string::npos, otherUvs.find(first));
  // Swaps the UV indices of the first two corners and keeps vertices 1, 2, 10. The other edit
  // lists the vertices as 1, 10, 2. Both new lines are as long as the old one, so file size cannot
  // give the change away.
  otherUvs.replace(otherUvs.find(first), first.size(), "f 1/2 2/1 10/10\n");
  otherFaces.replace(otherFaces.find(first), first.size(), "f 1/1 10/10 2/2\n");
  const std::vector<std::string> args = {
      QUIL_TOOL,  "deform",         "--quiet", "--base",           path("base.obj"), "--pre", path("pre.obj"),
      "--target", path("t.%d.obj"), "--out",   path("seq.%d.obj"), "--frames",       "1:2"};
  writeText(path("t.2.obj"), otherUvs);
  const auto accepted = runProcess(args, false);
  ASSERT_EQ(0, accepted.exitCode) << accepted.err;
  EXPECT_FALSE(readText(path("seq.2.obj")).empty());

  // The accepted run wrote these files; left in place, they would fail the checks at the end that
  // nothing was written.
  std::remove(path("seq.1.obj").c_str());
  std::remove(path("seq.2.obj").c_str());
  writeText(path("t.2.obj"), otherFaces);
  const auto refused = runProcess(args, false);
  EXPECT_EQ(2, refused.exitCode) << refused.err;
  const std::size_t line =
      static_cast<std::size_t>(std::count(
          otherFaces.begin(), otherFaces.begin() + static_cast<std::ptrdiff_t>(otherFaces.find("f 1/1 10/10")), '\n')) +
      1;
  EXPECT_NE(std::string::npos,
            refused.err.find("face 1 differs: " + path("t.2.obj") + ":" + std::to_string(line) +
                             " lists other vertices than " + path("pre.obj") + ":" + std::to_string(line)))
      << refused.err;
  // Frame 1 is valid on its own, yet it must not appear either: a bad later frame leaves no output
  // from the whole run.
  EXPECT_FALSE(exists(path("seq.1.obj")));
  EXPECT_FALSE(exists(path("seq.2.obj")));
}

}  // namespace
