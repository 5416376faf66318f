#include "stagedOutputs.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scratchDir.h"

namespace {

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the injected rename saw, and the destination name whose rename fails.
std::vector<std::string> gRenamed;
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

TEST_F(StagedOutputsTest, DestinationThatBecameADirectoryCommitsNothing) {
  std::ofstream(dir.file("out.obj")) << "old\n";
  StagedOutputs outputs;
  ASSERT_TRUE(outputs.stage(dir.file("b.qmb"), "binding", error)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("out.1.obj"), "frame 1", error)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("out.2.obj"), "frame 2", error)) << error;
  std::filesystem::create_directory(dir.file("out.2.obj"));
  EXPECT_FALSE(outputs.commit(error));
  EXPECT_EQ("cannot write " + dir.file("out.2.obj") + ": Is a directory", error);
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
  quil::common::StagedFile* streamed = outputs.open(dir.file("out.obj"), error);
  ASSERT_NE(nullptr, streamed) << error;
  ASSERT_TRUE(streamed->write("v 0 0 0\n", error) && streamed->write("v 1 0 0\n", error)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("log"), "log\n", error)) << error;
  EXPECT_EQ(std::string::npos, contentOf(dir.file("out.obj")).find('v'));
  ASSERT_TRUE(outputs.commit(error)) << error;
  EXPECT_EQ("v 0 0 0\nv 1 0 0\n", contentOf(dir.file("out.obj")));
  EXPECT_EQ((std::vector<std::string>{"log", "out.obj"}), dir.entries());
}

TEST_F(StagedOutputsTest, TwoOutputsOfOneFileCommitNothing) {
  ASSERT_EQ(0, ::symlink("out.obj", dir.file("link.obj").c_str()));
  StagedOutputs outputs;
  ASSERT_TRUE(outputs.stage(dir.file("out.obj"), "first", error)) << error;
  ASSERT_TRUE(outputs.stage(dir.file("link.obj"), "second", error)) << error;
  EXPECT_FALSE(outputs.commit(error));
  EXPECT_NE(std::string::npos, error.find("same file")) << error;
  EXPECT_EQ((std::vector<std::string>{"link.obj"}), dir.entries());
}

}  // namespace
