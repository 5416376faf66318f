/*
 * Checks the verdict on a run's output and input paths, given before the run writes anything. Each
 * row names paths under a scratch directory that is filled with the same files and links each
 * time; checkRunPaths must then pass them with no message or refuse them with exactly the one
 * expected. The rows cover destinations that cannot be written as files, two outputs that are one
 * file, and an output that is also an input.
 */
#include "tools/quilmorph/runPaths.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/tools/scratchDir.h"

namespace {

// Paths are given relative to the scratch directory; "@" stands for it.
struct PathsCase {
  const char* name;
  // The order counts: when two outputs clash, the message blames the later one and names the
  // earlier.
  std::vector<RunPath> outputs;
  std::vector<RunPath> inputs;
  const char* error;  // "" when the paths pass
};

void PrintTo(const PathsCase& c, std::ostream* os) { *os << c.name; }

// Two paths clash when they lead to one file, however they are spelled: through "..", a symbolic
// link, a link to a file not made yet, or a hard link. A missing input passes, while a missing
// output directory does not.
const PathsCase kCases[] = {
    {"Distinct", {{"--out", "new.obj"}, {"--binding", "b.qmb"}, {"--host-log", "log"}}, {{"--base", "base.obj"}}, ""},
    {"MissingDirectory", {{"--out", "missing/out.obj"}}, {}, "--out: directory @/missing does not exist"},
    {"FileAsDirectory", {{"--out", "base.obj/out.obj"}}, {}, "--out: @/base.obj is not a directory"},
    {"OutputIsADirectory", {{"--out", "sub"}}, {}, "--out: @/sub is a directory"},
    {"OutputEndsInSlash", {{"--out", "sub/"}}, {}, "--out: @/sub/ names a directory, not a file"},
    {"SameNewFile",
     {{"--out", "x.obj"}, {"--binding", "x.obj"}},
     {},
     "--binding: @/x.obj is the same file as --out (@/x.obj)"},
    {"SameFileSpelledOtherwise",
     {{"--out", "x.obj"}, {"--host-log", "sub/../x.obj"}},
     {},
     "--host-log: @/sub/../x.obj is the same file as --out (@/x.obj)"},
    {"SameExistingFileThroughALink",
     {{"--out", "old.obj"}, {"--dump-correspondence", "link.obj"}},
     {},
     "--dump-correspondence: @/link.obj is the same file as --out (@/old.obj)"},
    {"SameFileThroughADanglingLink",
     {{"--out", "dangling.obj"}, {"--binding", "nowhere.obj"}},
     {},
     "--binding: @/nowhere.obj is the same file as --out (@/dangling.obj)"},
    {"OutputIsAnInput",
     {{"--out", "base.obj"}},
     {{"--base", "base.obj"}},
     "--out: @/base.obj is also the input --base (@/base.obj)"},
    {"OutputIsAHardLinkOfAnInput",
     {{"--out", "hard.obj"}},
     {{"--pre", "base.obj"}},
     "--out: @/hard.obj is also the input --pre (@/base.obj)"},
    {"MissingInputIsLeftToItsReader", {{"--out", "new.obj"}}, {{"--base", "none.obj"}}, ""},
};

class RunPathsTest : public testing::TestWithParam<PathsCase> {};

// Puts the scratch path into an expected message; the paths themselves get it from
// ScratchDir::file.
std::string inDir(const ScratchDir& dir, std::string text) {
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1))
    text.replace(at, 1, dir.path());
  return text;
}

TEST_P(RunPathsTest, RefusesWhatCouldNotBeCommitted) {
  const PathsCase& c = GetParam();
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  std::ofstream(dir.file("base.obj")) << "v 0 0 0\n";
  std::ofstream(dir.file("old.obj")) << "old\n";
  // A relative link target is resolved from the link's own directory, so this leads to old.obj
  // beside it.
  ASSERT_EQ(0, ::symlink("old.obj", dir.file("link.obj").c_str()));
  // nowhere.obj is never created, so there is no existing file to compare and only the link's
  // target can reveal the clash.
  ASSERT_EQ(0, ::symlink("nowhere.obj", dir.file("dangling.obj").c_str()));
  // A hard link has a path of its own that resolves to nothing else; only the identity of the file
  // ties it to base.obj.
  ASSERT_EQ(0, ::link(dir.file("base.obj").c_str(), dir.file("hard.obj").c_str()));
  std::vector<RunPath> outputs, inputs;
  // The name is joined as text, so "sub/" keeps the trailing slash its row depends on.
  for (const RunPath& p : c.outputs) outputs.push_back({p.option, dir.file(p.path)});
  for (const RunPath& p : c.inputs) inputs.push_back({p.option, dir.file(p.path)});
  std::string error;
  EXPECT_EQ(std::string(c.error).empty(), checkRunPaths(outputs, inputs, error)) << error;
  // Checked for passing rows too: the message must then still be empty.
  EXPECT_EQ(inDir(dir, c.error), error);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunPathsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PathsCase>& test) { return std::string(test.param.name); });

}  // namespace
