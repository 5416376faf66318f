/*
 * Checks reading a whole input into memory under a size limit: what is refused, with which
 * message, and what the buffer holds then. Regular files, a directory, devices, a /proc file and
 * pipes take part, because a size asked for in advance does not tell the length of all of them.
 * Pipes are opened by path through /dev/fd, and a forked child feeds those that carry more than
 * one process could write before reading.
 */
#include "binding/readFile.h"

#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/tools/scratchDir.h"
#include "binding/textPieces.h"

namespace {

using quil::io::readFile;

struct RefusedCase {
  const char* name;
  const char* path;  // "@" is the scratch directory
  const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Reading /dev/zero up to the limit would end in the "file too large" message, so the text
// expected here shows that the kind of file was checked first.
const RefusedCase kRefused[] = {
    {"Directory", "@", "@: is a directory"},
    {"EndlessDevice", "/dev/zero", "/dev/zero: is a device, not a file"},
    {"EmptyDevice", "/dev/null", "/dev/null: is a device, not a file"},
    {"Missing", "@/none.obj", "@/none.obj: cannot open: No such file or directory"},
};

class ReadFileRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(ReadFileRefusedTest, IsRefusedBeforeReading) {
  ScratchDir dir;
  std::string path = GetParam().path;
  std::string expected = GetParam().error;
  // "@/none.obj" becomes the scratch path followed by "/none.obj"; the device paths stay as they
  // are.
  if (path[0] == '@') path = dir.path() + path.substr(1);
  for (std::size_t at = expected.find('@'); at != std::string::npos; at = expected.find('@'))
    expected.replace(at, 1, dir.path());
  // A marker: a refusal must leave the caller's buffer as it was.
  std::string bytes = "untouched";
  std::string error;
  EXPECT_FALSE(readFile(path, bytes, error, 1024));
  EXPECT_EQ(expected, error);
  EXPECT_EQ("untouched", bytes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadFileRefusedTest, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

TEST(ReadFileTest, RegularFileUpToTheLimitIsRead) {
  ScratchDir dir;
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is read.
  std::ofstream(dir.file("ten")) << "0123456789";
  std::string bytes, error;
  // The limit is inclusive: ten bytes pass with 10 and are refused with 9.
  ASSERT_TRUE(readFile(dir.file("ten"), bytes, error, 10)) << error;
  EXPECT_EQ("0123456789", bytes);
  EXPECT_FALSE(readFile(dir.file("ten"), bytes, error, 9));
  EXPECT_EQ(dir.file("ten") + ": file too large (more than 9 bytes; see --max-input-size)", error);
}

// Large regular files are read in pieces, one thread each, into both kinds of buffer.
TEST(ReadFileTest, LargeFileIsReadWhole) {
  ScratchDir dir;
  std::string written;
  // The text runs at least 7 bytes past five whole pieces, and its numbers keep changing, so a
  // lost or misplaced piece shows.
  for (std::size_t k = 0; written.size() < 5 * quil::io::kPieceBytes + 7; ++k)
    written += std::to_string(k * 7919) + "\n";
  std::ofstream(dir.file("large"), std::ios::binary) << written;
  std::string bytes, error;
  ASSERT_TRUE(readFile(dir.file("large"), bytes, error)) << error;
  // Comparing inside EXPECT_TRUE keeps both long texts out of a failure message.
  EXPECT_TRUE(written == bytes);
  quil::io::FileText text;
  ASSERT_TRUE(readFile(dir.file("large"), text, error)) << error;
  EXPECT_TRUE(written == text.view());
}

// The shift needs the 64-bit operand: 4 << 30 is 4294967296, too large for a 32-bit int.
TEST(ReadFileTest, DefaultLimitIsFourGibibytes) { EXPECT_EQ(std::uint64_t{4} << 30, quil::io::kDefaultMaxInputSize); }

// A buffer kept from a larger file must not let a pipe run past the limit.
TEST(ReadFileTest, ReusedBufferKeepsTheLimit) {
  ScratchDir dir;
  std::ofstream(dir.file("large")) << std::string(100000, 'v');
  quil::io::FileText buffer;
  std::string error;
  ASSERT_TRUE(readFile(dir.file("large"), buffer, error)) << error;
  int ends[2];
  ASSERT_EQ(0, ::pipe(ends));
  // 2000 bytes fit into an empty pipe, so this write returns although nobody is reading yet.
  // Closing the write end then lets a reader see the end.
  ASSERT_EQ(2000, ::write(ends[1], std::string(2000, 'v').data(), 2000));
  ::close(ends[1]);
  const std::string path = "/dev/fd/" + std::to_string(ends[0]);
  // The buffer has already held 100000 bytes. A reader that went by that room instead of the limit
  // would accept all 2000.
  EXPECT_FALSE(readFile(path, buffer, error, 1000));
  EXPECT_EQ(path + ": file too large (more than 1000 bytes; see --max-input-size)", error);
  ::close(ends[0]);
}

// Sizes under /proc read as 0 though the files hold text.
TEST(ReadFileTest, FileWhoseSizeReadsZeroIsReadToItsEnd) {
  struct stat info {};
  ASSERT_EQ(0, ::stat("/proc/self/status", &info));
  // Makes sure the premise holds on this system; otherwise the rest would test nothing special.
  ASSERT_EQ(0, info.st_size);
  std::string bytes, error;
  ASSERT_TRUE(readFile("/proc/self/status", bytes, error)) << error;
  // rfind from position 0 can match only there, so this is a test for a prefix.
  EXPECT_EQ(0u, bytes.rfind("Name:", 0));
  EXPECT_NE(std::string::npos, bytes.find("\nUmask:"));
  EXPECT_EQ('\n', bytes.back());
}

// The writer is a child process, so that the reader's refusal shows as the pipe closing on it.
pid_t feedPipe(const int (&ends)[2], bool endless, const std::string& text) {
  const pid_t child = ::fork();
  // The parent must drop its copy of the write end, or its own reading would never meet the end of
  // the pipe.
  if (child != 0) {
    ::close(ends[1]);
    return child;
  }
  ::close(ends[0]);
  // With the child's copy of the read end closed, the parent holds the last one. Once that closes,
  // the next write raises SIGPIPE, whose default action ends the child.
  const int fd = ends[1];
  ::signal(SIGPIPE, SIG_DFL);
  do {
    std::size_t done = 0;
    // A write may take fewer bytes than offered, so each round goes on from what is done.
    while (done < text.size()) {
      const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
      // _exit skips the exit handlers and stream buffers that the child inherited from the test
      // process.
      if (put <= 0) ::_exit(1);
      done += static_cast<std::size_t>(put);
    }
  } while (endless);
  ::_exit(0);
}

TEST(ReadFileTest, PipeIsReadToItsEnd) {
  int ends[2];
  ASSERT_EQ(0, ::pipe(ends));
  // More than a Linux pipe holds by default (65536 bytes), so the writer has to wait for the
  // reader to drain it.
  const std::string text(200000, 'v');
  const pid_t writer = feedPipe(ends, false, text);
  std::string bytes, error;
  EXPECT_TRUE(readFile("/dev/fd/" + std::to_string(ends[0]), bytes, error)) << error;
  ::close(ends[0]);
  int status = 0;
  ::waitpid(writer, &status, 0);
  EXPECT_EQ(text, bytes);
}

TEST(ReadFileTest, EndlessPipeStopsAtTheLimit) {
  int ends[2];
  ASSERT_EQ(0, ::pipe(ends));
  const pid_t writer = feedPipe(ends, true, std::string(4096, '\0'));
  const std::string path = "/dev/fd/" + std::to_string(ends[0]);
  std::string bytes, error;
  EXPECT_FALSE(readFile(path, bytes, error, 1 << 20));
  EXPECT_EQ(path + ": file too large (more than 1048576 bytes; see --max-input-size)", error);
  ::close(ends[0]);
  // The read end has to be closed before the wait: a child blocked on a full pipe would otherwise
  // never end.
  int status = 0;
  ASSERT_EQ(writer, ::waitpid(writer, &status, 0));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE);
}

}  // namespace
