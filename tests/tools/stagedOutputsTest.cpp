#include "tools/quilmorph/stagedOutputs.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/tools/scratchDir.h"

namespace {

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the injected rename saw, and the destination name whose rename fails.
std::vector<std::string> gRenamed;
// Empty unless a test sets it, and then it matches none of the destinations.
std::string gFailing;

int recordingRename(const char* from, const char* to) {
  const std::string name = std::filesystem::path(to).filename();
  if (name == gFailing) {
    errno = EIO;
    return -1;
  }
  gRenamed.push_back(name);
  return std::rename(from, to);
}

class StagedOutputsTest : public testing::Test {
 protected:
  void SetUp() override {
    gRenamed.clear();
    gFailing.clear();
  }
  ScratchDir dir;
  std::string error;
};

// Two runs creating one binding at once: each commits what it made, and the one that fails
// removes only its own staged file.
TEST_F(StagedOutputsTest, TwoRunsOfOneDestinationDoNotShareAStagedFile) {
  const std::string binding = dir.file("b.qmb");
  {
    StagedOutputs succeeding;
    StagedOutputs failing;
    ASSERT_TRUE(succeeding.stage(binding, "made by the run that succeeds", error)) << error;
    ASSERT_TRUE(failing.stage(binding, "made by the run that fails", error)) << error;
    ASSERT_TRUE(succeeding.commit(error)) << error;
  }
  EXPECT_EQ("made by the run that succeeds", contentOf(binding));
  EXPECT_EQ((std::vector<std::string>{"b.qmb"}), dir.entries());
}

// The paths were checked before the run; a destination that changed since fails its rename, and what
// was put in place before it is taken back.
TEST_F(StagedOutputsTest, DestinationThatBecameADirectoryCommitsNothing) {
  std::ofstream(dir.file("out.obj")) << "old\n";
  StagedOutputs outputs;
  ASSERT_TRUE(outputs.stage(dir.file("b.qmb"), "binding", error)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("out.1.obj"), "frame 1", error)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("out.2.obj"), "frame 2", error)) << error;
  std::filesystem::create_directory(dir.file("out.2.obj"));
  EXPECT_FALSE(outputs.commit(error));
  EXPECT_EQ("cannot write " + dir.file("out.2.obj") + ": Is a directory; nothing was written", error);
  EXPECT_EQ((std::vector<std::string>{"out.2.obj", "out.obj"}), dir.entries());
}

TEST_F(StagedOutputsTest, FailedRenamePutsBackWhatTheRunReplacedAndRemovesWhatItCreated) {
  std::ofstream(dir.file("replaced.obj")) << "old\n";
  StagedOutputs outputs(recordingRename);
  ASSERT_TRUE(outputs.stage(dir.file("replaced.obj"), "new\n", error)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("created.obj"), "new\n", error)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("failing.obj"), "new\n", error)) << error;
  gFailing = "failing.obj";
  EXPECT_FALSE(outputs.commit(error));
  EXPECT_EQ("cannot write " + dir.file("failing.obj") + ": Input/output error; nothing was written", error);
  EXPECT_EQ((std::vector<std::string>{"replaced.obj", "created.obj"}), gRenamed);
  EXPECT_EQ("old\n", contentOf(dir.file("replaced.obj")));
  EXPECT_EQ((std::vector<std::string>{"replaced.obj"}), dir.entries());
}

TEST_F(StagedOutputsTest, LastTurnIsCommittedAfterEveryOtherOutput) {
  StagedOutputs outputs(recordingRename);
  ASSERT_TRUE(outputs.stage(dir.file("b.qmb"), "binding", error, StagedOutputs::Turn::last)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("out.1.obj"), "frame 1", error)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("out.2.obj"), "frame 2", error)) << error;
  ASSERT_TRUE(outputs.commit(error)) << error;
  EXPECT_EQ((std::vector<std::string>{"out.1.obj", "out.2.obj", "b.qmb"}), gRenamed);
  EXPECT_EQ("binding", contentOf(dir.file("b.qmb")));
}

TEST_F(StagedOutputsTest, StreamedFileIsCommittedWithTheOthers) {
  StagedOutputs outputs;
  ASSERT_TRUE(outputs.stageStream(
      dir.file("out.obj"), [&](const auto& sink) { return sink("v 0 0 0\n") && sink("v 1 0 0\n"); }, error))
      << error;
  ASSERT_TRUE(outputs.stage(dir.file("log"), "log\n", error)) << error;
  EXPECT_EQ(std::string::npos, contentOf(dir.file("out.obj")).find('v'));
  ASSERT_TRUE(outputs.commit(error)) << error;
  EXPECT_EQ("v 0 0 0\nv 1 0 0\n", contentOf(dir.file("out.obj")));
  EXPECT_EQ((std::vector<std::string>{"log", "out.obj"}), dir.entries());
}

int failingSync(int) {
  errno = EIO;
  return -1;
}

TEST_F(StagedOutputsTest, FailedSyncCommitsNothing) {
  std::ofstream(dir.file("out.obj")) << "old\n";
  {
    StagedOutputs outputs(&std::rename, failingSync);
    ASSERT_TRUE(outputs.stage(dir.file("out.obj"), "new\n", error)) << error;
    ASSERT_TRUE(outputs.stage(dir.file("b.qmb"), "binding", error)) << error;
    EXPECT_FALSE(outputs.commit(error));
  }
  EXPECT_EQ("cannot write " + dir.file("out.obj") + ": cannot sync: Input/output error", error);
  EXPECT_EQ("old\n", contentOf(dir.file("out.obj")));
  EXPECT_EQ((std::vector<std::string>{"out.obj"}), dir.entries());
}

// A FIFO is written to in its turn, once the run has succeeded, and stays a FIFO.
TEST_F(StagedOutputsTest, StreamDestinationIsWrittenToNotReplaced) {
  ASSERT_EQ(0, ::mkfifo(dir.file("pipe").c_str(), 0600));
  StagedOutputs outputs;
  ASSERT_TRUE(outputs.stage(dir.file("pipe"), "streamed\n", error)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("out.obj"), "file\n", error)) << error;
  std::string received;
  std::thread reader([&] { received = contentOf(dir.file("pipe")); });
  EXPECT_TRUE(outputs.commit(error)) << error;
  reader.join();
  EXPECT_EQ("streamed\n", received);
  struct stat info {};
  ASSERT_EQ(0, ::stat(dir.file("pipe").c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ((std::vector<std::string>{"out.obj", "pipe"}), dir.entries());
}

// A place reserved ahead of others keeps its turn however late its content comes, and another process's
// content for a stream goes through a file of its own: the pipe gets the three in the order of their places.
TEST_F(StagedOutputsTest, ReservedPlaceAndWorkerStreamKeepTheirTurns) {
  ASSERT_EQ(0, ::mkfifo(dir.file("pipe").c_str(), 0600));
  const std::string pipe = dir.file("pipe");
  StagedOutputs outputs;
  ASSERT_TRUE(outputs.reserve(pipe, error)) << error;
  const std::string forWorker = outputs.stageForWorker(pipe, error);
  ASSERT_FALSE(forWorker.empty()) << error;
  // The worker opens what it is given without creating it.
  std::ofstream(forWorker, std::ios::in | std::ios::out | std::ios::trunc) << "second\n";
  ASSERT_TRUE(outputs.stageStream(
      pipe, [](const std::function<bool(std::string_view)>& sink) { return sink("first\n"); }, error))
      << error;
  ASSERT_TRUE(outputs.stage(pipe, "third\n", error)) << error;
  const std::string expected = "first\nsecond\nthird\n";
  std::string received;
  // Each delivery opens the pipe anew; one read may take in more than one.
  std::thread reader([&] {
    while (received.size() < expected.size()) received += contentOf(pipe);
  });
  EXPECT_TRUE(outputs.commit(error)) << error;
  reader.join();
  EXPECT_EQ(expected, received);
  struct stat info {};
  EXPECT_NE(0, ::stat(forWorker.c_str(), &info)) << "left behind: " << forWorker;
}

// A run held between its two renames: a second run committing into the same directory waits for it, so
// that OUT and the binding left in the end come from one run.
std::promise<void>* gFirstRenamed = nullptr;
std::shared_future<void> gGoOn;

int heldAfterFirstRename(const char* from, const char* to) {
  const int result = std::rename(from, to);
  if (gFirstRenamed != nullptr) {
    std::exchange(gFirstRenamed, nullptr)->set_value();
    gGoOn.wait();
  }
  return result;
}

TEST_F(StagedOutputsTest, RunsCommittingIntoOneDirectoryCommitOneAfterTheOther) {
  std::promise<void> firstRenamed, goOn;
  gFirstRenamed = &firstRenamed;
  gGoOn = goOn.get_future().share();
  StagedOutputs first(heldAfterFirstRename), second;
  for (auto [outputs, text] : {std::pair{&first, "first"}, std::pair{&second, "second"}}) {
    ASSERT_TRUE(outputs->stage(dir.file("out.obj"), text, error)) << error;
    ASSERT_TRUE(outputs->stage(dir.file("b.qmb"), text, error, StagedOutputs::Turn::last)) << error;
  }
  std::promise<std::string> waitedIn;
  second.onWait([&](const std::string& directory) { waitedIn.set_value(directory); });
  std::string firstError, secondError;
  std::thread firstRun([&] { EXPECT_TRUE(first.commit(firstError)) << firstError; });
  firstRenamed.get_future().wait();
  std::thread secondRun([&] { EXPECT_TRUE(second.commit(secondError)) << secondError; });
  EXPECT_EQ(dir.path() + "/", waitedIn.get_future().get());
  EXPECT_EQ("first", contentOf(dir.file("out.obj")));
  goOn.set_value();
  firstRun.join();
  secondRun.join();
  EXPECT_EQ("second", contentOf(dir.file("out.obj")));
  EXPECT_EQ("second", contentOf(dir.file("b.qmb")));
}

}  // namespace
