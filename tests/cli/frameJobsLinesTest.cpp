// What a frame sequence shared among worker processes (--jobs N) prints, logs and hands to streams is what
// one process prints, logs and hands on, in frame order, whichever worker finishes first.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/cliFixture.h"
#include "tests/cli/frameGridObj.h"
#include "tests/cli/runProcess.h"
#include "tests/cli/sequenceDirTest.h"

namespace {

using quil::test::frameGridObj;
using quil::test::readText;
using quil::test::writeText;

constexpr int kFrames = 7;
// The run and three workers share the frames as 1, 2:3, 4:5, 6:7: their parts of the host log differ in length.
constexpr const char* kJobs = "4";
const char* const kKept = "points kept their positions";

class FrameJobsLinesTest : public quil::test::SequenceDirTest {
 protected:
  void SetUp() override {
    SequenceDirTest::SetUp();
    for (int f = 1; f <= kFrames; ++f) writeText(frame(f), frameGridObj(7, 0.2 * f - 0.5));
  }
  std::string frame(int f) const { return path("t." + std::to_string(f) + ".obj"); }

  // Most BASE points are left unbound, so that every frame reports the points it keeps.
  std::vector<std::string> args(const std::string& out, const std::string& jobs,
                                const std::vector<std::string>& more) const {
    std::vector<std::string> a = {QUIL_TOOL,        "deform",
                                  "--base",         path("base.obj"),
                                  "--pre",          path("pre.obj"),
                                  "--target",       path("t.%d.obj"),
                                  "--out",          path(out),
                                  "--frames",       "1:" + std::to_string(kFrames),
                                  "--jobs",         jobs,
                                  "--method",       "surface",
                                  "--max-distance", "1e-9"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  void makeBinding(const std::string& binding) const {
    std::vector<std::string> bind = args("made.%d.obj", "1", {"--quiet", "--binding", path(binding)});
    ASSERT_EQ(0, runProcess(bind).exitCode);
  }
};

// What a run printed, each "12.34 s" written as "s".
std::string withoutSeconds(const std::string& text) {
  auto digit = [&](std::size_t i) { return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t j = i;  // past the whole part
    while (digit(j)) ++j;
    std::size_t k = j;  // past the fraction
    if (j > i && j < text.size() && text[j] == '.') {
      k = j + 1;
      while (digit(k)) ++k;
    }
    const bool seconds = k > j + 1 && text.compare(k, 2, " s") == 0 &&
                         (k + 2 == text.size() || !std::isalnum(static_cast<unsigned char>(text[k + 2])));
    if (seconds) {
      out += 's';
      i = k + 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

struct LinesCase {
  const char* name;
  std::vector<std::string> options;
  bool restored;  // from a binding file made before the run, else made in the run
};

class FrameJobsTerminalTest : public FrameJobsLinesTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(FrameJobsTerminalTest, WorkersPrintWhatOneProcessPrints) {
  const LinesCase& c = GetParam();
  if (c.restored) makeBinding("given.qmb");
  std::string printed[2];
  const char* jobs[2] = {"1", kJobs};
  for (int k = 0; k < 2; ++k) {
    std::vector<std::string> more = c.options;
    more.insert(more.end(), {"--binding", path(c.restored ? "given.qmb" : std::string("b") + jobs[k] + ".qmb")});
    const auto r = runProcess(args(std::string("out") + jobs[k] + ".%d.obj", jobs[k], more));
    ASSERT_EQ(0, r.exitCode) << r.err;
    printed[k] = withoutSeconds(r.out);
  }
  // Every frame says so: the lines are there to compare.
  EXPECT_NE(std::string::npos, printed[0].find(kKept)) << printed[0];
  EXPECT_EQ(printed[0], printed[1]);
}

INSTANTIATE_TEST_SUITE_P(Runs, FrameJobsTerminalTest,
                         ::testing::Values(LinesCase{"restored", {}, true}, LinesCase{"made", {}, false},
                                           LinesCase{"restoredVerbose", {"--verbose"}, true},
                                           LinesCase{"madeVerbose", {"--verbose"}, false}),
                         [](const ::testing::TestParamInfo<LinesCase>& p) { return std::string(p.param.name); });

// Per process in the log (each begins with the same command): how many frames reported the points they kept.
std::vector<int> keptReportsPerProcess(const std::string& log) {
  std::vector<int> counts;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("command: makePaintable", 0) == 0) counts.push_back(0);
    if (!counts.empty() && line.find(kKept) != std::string::npos) ++counts.back();
  }
  return counts;
}

// Whether the staged file of every OUT from frame `from` on has its content.
bool laterFramesWritten(const std::string& dir, int from) {
  int written = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      struct stat info {};
      for (int f = from; f <= kFrames; ++f) {
        if (name.rfind(".out." + std::to_string(f) + ".obj@", 0) == 0 && stat((dir + "/" + name).c_str(), &info) == 0 &&
            info.st_size > 0)
          ++written;
      }
    }
    closedir(d);
  }
  return written == kFrames - from + 1;
}

TEST_F(FrameJobsLinesTest, HostLogHoldsTheRunsLinesThenEachWorkersInFrameOrder) {
  makeBinding("given.qmb");
  const std::string log1 = path("log1.txt"), logN = path("logN.txt");
  const std::vector<std::string> quiet = {"--quiet", "--binding", path("given.qmb"), "--host-log"};
  std::vector<std::string> one = quiet, shared = quiet;
  one.push_back(log1);
  shared.push_back(logN);
  ASSERT_EQ(0, runProcess(args("one.%d.obj", "1", one)).exitCode);
  // Frame 2 is a pipe fed once the other workers have written theirs: its worker, of frames 2:3, ends last.
  const std::string second = readText(frame(2));
  std::remove(frame(2).c_str());
  ASSERT_EQ(0, mkfifo(frame(2).c_str(), 0600));
  std::thread feeder([&] {
    for (int k = 0; k < 20000 && !laterFramesWritten(dir_, 4); ++k)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    const int fd = open(frame(2).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0 && write(fd, second.data(), second.size()) < 0) ADD_FAILURE() << "frame 2 not fed";
    if (fd >= 0) close(fd);
  });
  const auto r = runProcess(args("out.%d.obj", kJobs, shared));
  feeder.join();
  ASSERT_EQ(0, r.exitCode) << r.err;
  const std::string oneProcessLog = readText(log1);
  const std::string lines = readText(logN);
  // The run's own lines first: its binding restored and frame 1, as one process logs them.
  const std::string parentLog = lines.substr(0, lines.find("command: makePaintable", 1));
  const std::string oneFirstFrame = oneProcessLog.substr(0, oneProcessLog.find(kKept) + std::string(kKept).size());
  EXPECT_EQ(0u, parentLog.find(oneFirstFrame)) << parentLog;
  // Then each worker's, its restoring evaluation and each of its frames: frames 2:3, 4:5, 6:7, the run
  // itself being the first of the 4 processes.
  EXPECT_EQ((std::vector<int>{1, 3, 3, 3}), keptReportsPerProcess(lines)) << lines;
  EXPECT_EQ(static_cast<int>(kFrames), keptReportsPerProcess(oneProcessLog).at(0));
  for (int f = 1; f <= kFrames; ++f) {
    const std::string n = std::to_string(f);
    EXPECT_EQ(readText(path("one." + n + ".obj")), readText(path("out." + n + ".obj"))) << "frame " << f;
  }
}

// OUT frames that name a stream (here the run's own standard output) are written to it at commit, in frame
// order, as one process writes them; the others are files as ever.
class FrameJobsStreamTest : public FrameJobsLinesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FrameJobsStreamTest, StreamFramesGoOutInFrameOrder) {
  makeBinding("given.qmb");
  const std::vector<int> streamed = {1, 2, 5};
  for (int f : streamed) ASSERT_EQ(0, symlink("/dev/stdout", path("out." + std::to_string(f) + ".obj").c_str()));
  const std::vector<std::string> more = {"--quiet", "--binding", path("given.qmb")};
  ASSERT_EQ(0, runProcess(args("files.%d.obj", "1", more)).exitCode);
  const auto r = runProcess(args("out.%d.obj", GetParam(), more));
  ASSERT_EQ(0, r.exitCode) << r.err;
  std::string expected;
  for (int f : streamed) expected += readText(path("files." + std::to_string(f) + ".obj"));
  EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes against " << expected.size();
  for (int f : {3, 4, 6, 7}) {
    const std::string n = std::to_string(f);
    EXPECT_EQ(readText(path("files." + n + ".obj")), readText(path("out." + n + ".obj"))) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, FrameJobsStreamTest, ::testing::Values("1", kJobs),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string("jobs") + p.param; });

}  // namespace
