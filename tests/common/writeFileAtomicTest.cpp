/*
 * Checks a file write that replaces its target as a whole: after success the exact bytes are at
 * the path, after failure the error text names the path and the cause. Each test works in a
 * ScratchDir of its own. Where a test lists that directory afterwards, it looks for a staged file
 * left behind, which the content alone would not reveal.
 */
#include "common/writeFileAtomic.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/tools/scratchDir.h"

namespace {

using quil::common::writeFileAtomic;

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WriteFileAtomicTest, ContentLandsAndNoStagedFileIsLeft) {
  ScratchDir dir;
  const std::string path = dir.file("out.obj");
  // The explicit length 17 keeps the zero byte and what follows it; built from the literal alone,
  // the string would end after the line break, at 9 bytes.
  const std::string content("v 1 2 3\r\n\0binary\xff", 17);
  std::string error;
  ASSERT_TRUE(writeFileAtomic(path, content, error)) << error;
  EXPECT_EQ(content, contentOf(path));
  EXPECT_EQ((std::vector<std::string>{"out.obj"}), dir.entries());
}

TEST(WriteFileAtomicTest, ReplacesExistingFile) {
  ScratchDir dir;
  const std::string path = dir.file("out.obj");
  std::ofstream(path) << "a much longer old content that must disappear entirely\n";
  std::string error;
  ASSERT_TRUE(writeFileAtomic(path, "new\n", error)) << error;
  EXPECT_EQ("new\n", contentOf(path));
  EXPECT_EQ((std::vector<std::string>{"out.obj"}), dir.entries());
}

TEST(WriteFileAtomicTest, EmptyContent) {
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(writeFileAtomic(dir.file("empty"), "", error)) << error;
  EXPECT_EQ("", contentOf(dir.file("empty")));
}

TEST(WriteFileAtomicTest, ModeFollowsUmask) {
  ScratchDir dir;
  // The umask belongs to the whole process, so it is put back before the ASSERT, which leaves the
  // test on failure. Mask 027 takes group write and all rights of others from 0666, giving the
  // 0640 expected below.
  const mode_t previous = ::umask(027);
  std::string error;
  const bool written = writeFileAtomic(dir.file("out.obj"), "x", error);
  ::umask(previous);
  ASSERT_TRUE(written) << error;
  struct stat info {};
  ASSERT_EQ(0, ::stat(dir.file("out.obj").c_str(), &info));
  EXPECT_EQ(static_cast<mode_t>(0640), info.st_mode & 0777);
}

TEST(WriteFileAtomicTest, MissingDirectoryIsReportedAndLeavesNothing) {
  ScratchDir dir;
  const std::string path = dir.file("missing/out.obj");
  std::string error;
  EXPECT_FALSE(writeFileAtomic(path, "x", error));
  EXPECT_EQ(path + ": cannot create a staged file in " + dir.path() + "/missing/: No such file or directory", error);
  EXPECT_TRUE(dir.entries().empty());
}

TEST(WriteFileAtomicTest, DirectoryInTheWayIsReportedAndLeavesNoStagedFile) {
  ScratchDir dir;
  const std::string path = dir.file("taken");
  std::filesystem::create_directory(path);
  std::string error;
  EXPECT_FALSE(writeFileAtomic(path, "x", error));
  // rfind with position 0 tests for a prefix, so the system's reason after the last colon may
  // vary.
  EXPECT_EQ(0u, error.rfind(path + ": cannot rename the staged file over it: ", 0)) << error;
  EXPECT_EQ((std::vector<std::string>{"taken"}), dir.entries());
}

TEST(WriteFileAtomicTest, PathEndingInSlashIsRefused) {
  ScratchDir dir;
  std::string error;
  EXPECT_FALSE(writeFileAtomic(dir.path() + "/", "x", error));
  EXPECT_EQ(dir.path() + "/: names a directory, not a file", error);
  EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
