// A frame sequence shared among worker processes (--jobs N) writes what one process writes; a failing
// frame, an interrupted run and a memory limit leave nothing half done.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/cliFixture.h"
#include "tests/cli/frameGridObj.h"
#include "tests/cli/runProcess.h"
#include "tests/cli/sequenceDirTest.h"

namespace {

using quil::test::exists;
using quil::test::frameGridObj;
using quil::test::readText;
using quil::test::writeText;

// Runs the command line tool on a sequence of seven target frames and holds runs with several jobs
// against a run with one, by the bytes of their files and the text of their errors. FrameJobsTest
// writes the inputs and builds the arguments; the parameterized fixtures on top of it vary the
// binding, the bad frame, the refused file and the signal. The tests judge the tool from outside,
// by exit status, output streams, the files in the test folder and, for a stopped run, the process
// list. The case tables name frames 5 and 6 directly, so a smaller frame count would break them.
constexpr int kFrames = 7;

// Entries of a folder that a run stages or keeps as a backup.
std::vector<std::string> leftovers(const std::string& dir) {
  std::vector<std::string> found;
  // A folder that cannot be opened gives an empty list, the same answer as a folder with nothing
  // staged.
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      // The marks are searched anywhere in the name, so whatever a run puts before or after them
      // does not matter.
      if (name.find(".quil-staged") != std::string::npos || name.find(".quil-backup") != std::string::npos)
        found.push_back(name);
    }
    closedir(d);
  }
  return found;
}

// Processes whose command line names `text`.
int processesNaming(const std::string& text) {
  int count = 0;
  DIR* d = opendir("/proc");
  if (d == nullptr) return 0;
  while (const dirent* e = readdir(d)) {
    // Only entries that begin with a digit are processes; /proc also holds files such as
    // "meminfo".
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::string cmdline = readText(std::string("/proc/") + e->d_name + "/cmdline");
    // The kernel separates arguments with null bytes; as spaces they let `text` match across two
    // arguments too.
    for (char& c : cmdline) c = c == '\0' ? ' ' : c;
    if (cmdline.find(text) != std::string::npos) ++count;
  }
  closedir(d);
  return count;
}

class FrameJobsTest : public quil::test::SequenceDirTest {
 protected:
  void SetUp() override {
    SequenceDirTest::SetUp();
    // The second argument differs for each frame, from -0.3 for frame 1 to 0.9 for frame 7, so a
    // frame written under another's number shows up in a comparison.
    for (int f = 1; f <= kFrames; ++f) {
      // Frame 4 has other bytes around its coordinates: it is read whole, not by the first frame's layout.
      writeText(path("t." + std::to_string(f) + ".obj"),
                frameGridObj(7, 0.2 * f - 0.5, f == 4 ? "# exported again" : "# frame"));
    }
    std::string weights, members;
    // 144 weights, one a line, rising from 0.25 to 0.965: no two are equal, so a weight given to
    // the wrong vertex changes the result.
    for (int k = 0; k < 144; ++k) weights += std::to_string(0.25 + 0.005 * k) + "\n";
    // Every third index from 0 to 141, 48 members in all, so that members and non-members
    // alternate through the whole mesh.
    for (int k = 0; k < 144; k += 3) members += std::to_string(k) + "\n";
    writeText(path("w.txt"), weights);
    writeText(path("m.txt"), members);
  }

  std::vector<std::string> sequenceArgs(const std::string& out, const std::vector<std::string>& more) const {
    // The order matters to JobsAreLoweredToWhatTheMemoryHolds, which removes "--quiet" by its
    // position, index 2. The "%d" in the target and output paths stands for the frame number, so
    // "t.%d.obj" is t.1.obj to t.7.obj.
    std::vector<std::string> args = {QUIL_TOOL,
                                     "deform",
                                     "--quiet",
                                     "--base",
                                     path("base.obj"),
                                     "--pre",
                                     path("pre.obj"),
                                     "--target",
                                     path("t.%d.obj"),
                                     "--out",
                                     path(out + ".%d.obj"),
                                     "--frames",
                                     "1:" + std::to_string(kFrames)};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
};

struct JobsCase {
  const char* name;
  // Given to both runs. An empty list without bindFirst also makes each run save its binding, so
  // that the two saved files can be compared.
  std::vector<std::string> options;
  bool bindFirst;  // the binding file exists before the run
};

class FrameJobsSameFilesTest : public FrameJobsTest, public ::testing::WithParamInterface<JobsCase> {};

TEST_P(FrameJobsSameFilesTest, ThreeJobsWriteTheFilesOfOne) {
  const JobsCase& c = GetParam();
  const std::vector<std::string> shared = {"--weights", path("w.txt"), "--members", path("m.txt")};
  if (c.bindFirst) {
    // The binding is made once, without weights or members, and both runs then read the same file;
    // those options come only with the deform run.
    std::vector<std::string> bind = {QUIL_TOOL, "bind",          "--quiet",   "--base",         path("base.obj"),
                                     "--pre",   path("pre.obj"), "--binding", path("given.qmb")};
    ASSERT_EQ(0, runProcess(bind).exitCode);
  }
  for (const std::string jobs : {"1", "3"}) {
    // Each run gets a fresh copy with its own output, dump and binding names, so the second run
    // can neither overwrite nor reuse what the first one wrote.
    std::vector<std::string> more = shared;
    more.insert(more.end(), c.options.begin(), c.options.end());
    more.insert(more.end(), {"--jobs", jobs, "--dump-correspondence", path("dump" + jobs + ".csv")});
    // Three ways to bind: from the file made above, by a search whose result is saved, or, when
    // the case has options of its own, by a search with no file at all.
    if (c.bindFirst)
      more.insert(more.end(), {"--binding", path("given.qmb")});
    else if (c.options.empty())
      more.insert(more.end(), {"--binding", path("made" + jobs + ".qmb")});
    const auto r = runProcess(sequenceArgs("out" + jobs, more));
    ASSERT_EQ(0, r.exitCode) << r.err;
  }
  for (int f = 1; f <= kFrames; ++f) {
    const std::string n = std::to_string(f);
    const std::string one = readText(path("out1." + n + ".obj"));
    // Without this, two empty results would compare equal and the frame would pass.
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, readText(path("out3." + n + ".obj"))) << "frame " << f;
  }
  // The correspondence is dumped to one file per run, not per frame, so it too must not depend on
  // the number of workers.
  EXPECT_EQ(readText(path("dump1.csv")), readText(path("dump3.csv")));
  if (!c.bindFirst && c.options.empty()) {
    EXPECT_EQ(readText(path("made1.qmb")), readText(path("made3.qmb")));
  }
  // Guards the comparison above: if all frames came out alike, a mix-up between workers would go
  // unseen. Frame 4 is also the one whose file has a different comment text.
  EXPECT_NE(readText(path("out1.3.obj")), readText(path("out1.4.obj")));
  EXPECT_TRUE(leftovers(dir_).empty());
}

INSTANTIATE_TEST_SUITE_P(Bindings, FrameJobsSameFilesTest,
                         ::testing::Values(JobsCase{"surfaceSavedInTheRun", {}, false},
                                           JobsCase{"nodeSearchNoFile", {"--method", "node"}, false},
                                           JobsCase{"facesNoFile", {"--method", "faces", "--absolute"}, false},
                                           JobsCase{"restoredFromFile", {"--envelope", "0.7"}, true}),
                         [](const ::testing::TestParamInfo<JobsCase>& p) { return std::string(p.param.name); });

struct BadFrameCase {
  const char* name;
  int frame;          // with --jobs 3 over 7 frames, 5 is a worker's first frame and 6 a later one of its
  bool moreVertices;  // PRE's faces with one vertex more, else other faces
  const char* told;   // what the error line says, after the frame's path
};

class FrameJobsBadFrameTest : public FrameJobsTest, public ::testing::WithParamInterface<BadFrameCase> {};

TEST_P(FrameJobsBadFrameTest, AFailingFrameIsNamedAsOneProcessNamesItAndNothingIsWritten) {
  const BadFrameCase& c = GetParam();
  const std::string bad = path("t." + std::to_string(c.frame) + ".obj");
  // A frame has 64 vertices, so one more "v" line makes 65 while the faces stay as they were. The
  // other choice is a grid built with 6 instead of 7, which is refused by its faces.
  writeText(bad, c.moreVertices ? frameGridObj(7, 0.3) + "v 0 0 0\n" : frameGridObj(6, 0.3));
  // Both runs use the same output and binding paths, so their error texts can be compared whole,
  // and the checks for missing files below cover both runs.
  const auto one = runProcess(sequenceArgs("out", {"--jobs", "1", "--binding", path("b.qmb")}));
  const auto r = runProcess(sequenceArgs("out", {"--jobs", "3", "--binding", path("b.qmb")}));
  EXPECT_EQ(2, r.exitCode);
  EXPECT_EQ(one.err, r.err);
  EXPECT_NE(std::string::npos, r.err.find(c.told)) << r.err;
  EXPECT_NE(std::string::npos, r.err.find(bad)) << r.err;
  // The first and the last "error:" are at the same place only if there is one. Several workers
  // each reporting the failure would put them apart.
  EXPECT_EQ(r.err.find("error:"), r.err.rfind("error:")) << "one error line: " << r.err;
  for (int f = 1; f <= kFrames; ++f) EXPECT_FALSE(exists(path("out." + std::to_string(f) + ".obj"))) << f;
  // The binding does not depend on the bad frame, yet it must not be kept either: the run writes
  // all of its files or none.
  EXPECT_FALSE(exists(path("b.qmb")));
  EXPECT_TRUE(leftovers(dir_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameJobsBadFrameTest,
    ::testing::Values(BadFrameCase{"workersFirstOtherFaces", 5, false, "face 1 differs: "},
                      BadFrameCase{"workersLaterOtherFaces", 6, false, "face 1 differs: "},
                      BadFrameCase{"workersFirstMoreVertices", 5, true, " has 65 vertices, frame 1 has 64"},
                      BadFrameCase{"workersLaterMoreVertices", 6, true, " has 65 vertices, frame 1 has 64"}),
    [](const ::testing::TestParamInfo<BadFrameCase>& p) { return std::string(p.param.name); });

struct RefusedFileCase {
  const char* name;
  const char* prePath;             // the PRE the file is bound with, in the folder
  std::vector<std::string> given;  // options of the run beside the file
  const char* told;                // what the error line says after the file's path
};

class FrameJobsRefusedFileTest : public FrameJobsTest, public ::testing::WithParamInterface<RefusedFileCase> {};

// The workers start on the file before the run has checked it: a refusal is still the one line and the
// exit status of one process, with no host log and no output.
TEST_P(FrameJobsRefusedFileTest, ARefusedBindingFileIsToldAsOneProcessTellsIt) {
  const RefusedFileCase& c = GetParam();
  writeText(path("other.obj"), frameGridObj(7, 0.25));
  if (std::string(c.prePath).empty()) {
    writeText(path("given.qmb"), "not a binding file");
  } else {
    // Binds with the PRE of the case. With "other.obj" the file belongs to another mesh than the
    // pre.obj that sequenceArgs() passes; with "pre.obj" only the method asked for later is
    // different.
    ASSERT_EQ(0, runProcess({QUIL_TOOL, "bind", "--quiet", "--base", path("base.obj"), "--pre", path(c.prePath),
                             "--binding", path("given.qmb")})
                     .exitCode);
  }
  std::vector<ProcessResult> runs;
  for (const std::string jobs : {"1", "3"}) {
    // Both runs name the same host log, so its absence at the end shows that neither of them left
    // one.
    std::vector<std::string> more = {"--jobs", jobs, "--binding", path("given.qmb"), "--host-log", path("host.log")};
    more.insert(more.end(), c.given.begin(), c.given.end());
    runs.push_back(runProcess(sequenceArgs("out", more)));
  }
  const auto& r = runs.back();
  EXPECT_EQ(2, r.exitCode);
  // runs.front() is the run with one job and runs.back() the one with three; neither error text
  // nor standard output may tell them apart.
  EXPECT_EQ(runs.front().err, r.err);
  EXPECT_EQ(runs.front().out, r.out);
  EXPECT_NE(std::string::npos, r.err.find(path("given.qmb") + ": " + c.told)) << r.err;
  EXPECT_EQ(r.err.find("error:"), r.err.rfind("error:")) << "one error line: " << r.err;
  EXPECT_FALSE(exists(path("host.log")));
  for (int f = 1; f <= kFrames; ++f) EXPECT_FALSE(exists(path("out." + std::to_string(f) + ".obj"))) << f;
  EXPECT_TRUE(leftovers(dir_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, FrameJobsRefusedFileTest,
    ::testing::Values(RefusedFileCase{"otherMeshes", "other.obj", {}, "binding made for other meshes"},
                      RefusedFileCase{"otherMethod", "pre.obj", {"--method", "faces"}, "binding made with the other"},
                      RefusedFileCase{"notABindingFile", "", {}, ""}),
    [](const ::testing::TestParamInfo<RefusedFileCase>& p) { return std::string(p.param.name); });

// The run is stopped once its workers' files are staged, by each signal a user sends.
class FrameJobsSignalTest : public FrameJobsTest, public ::testing::WithParamInterface<int> {};

TEST_P(FrameJobsSignalTest, AStoppedRunLeavesNothingAndNoWorker) {
  // The last frame is a pipe nobody writes: its worker waits on it until the run is stopped.
  const std::string last = path("t." + std::to_string(kFrames) + ".obj");
  // mkfifo() fails on a path that exists, so the frame written by SetUp() has to go first.
  std::remove(last.c_str());
  ASSERT_EQ(0, mkfifo(last.c_str(), 0600));
  const std::vector<std::string> args = sequenceArgs("out", {"--jobs", "3", "--binding", path("b.qmb")});
  // Started by hand because the test needs the process id while the run is still going, to send it
  // a signal.
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    // execv() takes pointers to non-const characters but does not change them. They point into
    // `args`, which lives on until the call, and the list must end with a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv() fails. _exit() ends the child at once; exit() would run the test
    // program's own exit handlers and flush its copied output buffers a second time.
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // Opened for writing only once the last frame's worker has it open: the workers are running then.
  int writer = -1;
  // A non-blocking open for writing fails on a pipe until someone has it open for reading. 20000
  // tries with 500 microseconds between them allow at least 10 seconds for a worker to get there.
  for (int k = 0; k < 20000 && writer < 0; ++k) {
    writer = open(last.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ASSERT_GE(writer, 0) << "no worker read the last frame";
  // Shows that there is something to clean up at this moment; otherwise the check for no leftovers
  // at the end would prove nothing.
  EXPECT_GE(leftovers(dir_).size(), 3u);
  // The signal goes to the main process alone, not to its workers, so their end has to come from
  // the run itself.
  kill(pid, GetParam());
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  // The run must die by the signal, not exit with a status of its own, so that its caller can see
  // it was interrupted.
  EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended before it was stopped";
  // The command line of the run names files in this test's own folder, so dir_ picks out its
  // processes and no others. Workers may end a little after the main process, so they get up to
  // 100 waits of 20 milliseconds, 2 seconds in all.
  int running = processesNaming(dir_);
  for (int k = 0; k < 100 && running > 0; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    running = processesNaming(dir_);
  }
  EXPECT_EQ(0, running);
  // Closed only after the count: closing earlier would give the waiting worker an end of file, and
  // it could then end by itself without having been stopped.
  close(writer);
  for (int f = 1; f <= kFrames; ++f) EXPECT_FALSE(exists(path("out." + std::to_string(f) + ".obj"))) << f;
  EXPECT_FALSE(exists(path("b.qmb")));
  EXPECT_TRUE(leftovers(dir_).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, FrameJobsSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return std::string(p.param == SIGTERM ? "sigterm" : "sigint");
                         });

TEST_F(FrameJobsTest, JobsAreLoweredToWhatTheMemoryHolds) {
  // The reference run has no memory limit and a single job.
  const auto one = runProcess(sequenceArgs("one", {"--jobs", "1"}));
  ASSERT_EQ(0, one.exitCode) << one.err;
  std::vector<std::string> args = sequenceArgs("few", {"--jobs", "6"});
  args.erase(args.begin() + 2);  // not --quiet: the notice is printed
  // 320 << 20 is 335544320 bytes, 320 MiB of address space.
  const auto few = runProcess(quil::test::memoryLimited(args, 320ll << 20));
  // A run that succeeds without the notice was not held by the limit, so there is nothing to test.
  // A run that fails is not skipped: it goes on to the assertion below.
  if (few.exitCode == 0 && few.out.find("--jobs lowered") == std::string::npos)
    GTEST_SKIP() << "no address space limit";
  ASSERT_EQ(0, few.exitCode) << few.err;
  EXPECT_NE(std::string::npos, few.out.find("quilmorph: --jobs lowered from 6 to 3")) << few.out;
  for (int f = 1; f <= kFrames; ++f) {
    const std::string n = std::to_string(f);
    // Lowering the number of jobs may change how the frames are shared out, never what is written.
    EXPECT_EQ(readText(path("one." + n + ".obj")), readText(path("few." + n + ".obj"))) << "frame " << f;
  }
}

}  // namespace
