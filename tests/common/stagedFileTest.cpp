/*
 * Exercises replacing a file through a staged copy kept beside it. open creates the copy, write
 * appends to it, and commit puts the content at the destination, while abandon or destruction
 * drops it. Staged names carry host and process id, by which open recognises and removes what
 * ended processes left behind. Most tests therefore finish by listing the scratch directory, to
 * show that no staged file remains. The signal test forks a child that holds open files, since the
 * signal has to end a whole process.
 */
#include "common/stagedFile.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/filePath.h"
#include "common/stagedName.h"
#include "common/stagedRegistry.h"
#include "tests/tools/scratchDir.h"

namespace {

using quil::common::StagedFile;

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. If stat fails,
// the test is marked failed and the zeroed struct gives 0.
mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, ::stat(path.c_str(), &info)) << path;
  return info.st_mode & 07777;
}

// A process id that is not running: a child that has ended and been reaped.
pid_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The id is returned only after waitpid, because an ended child that has not been reaped still
  // counts as an existing process.
  return child;
}

std::string leftover(const std::string& destination, const std::string& host, pid_t pid, const char* suffix) {
  return "." + destination + "@" + host + "." + std::to_string(pid) + ".Ab12Cd" + suffix;
}

TEST(StagedFileTest, ChunksLandInOrderOnlyAtCommit) {
  ScratchDir dir;
  const std::string path = dir.file("out.obj");
  std::ofstream(path) << "old\n";
  StagedFile file;
  std::string error;
  ASSERT_TRUE(file.open(path, error)) << error;
  ASSERT_TRUE(file.write("v 1 2 3\n", error)) << error;
  // An empty chunk between two others must succeed and add nothing.
  ASSERT_TRUE(file.write("", error)) << error;
  ASSERT_TRUE(file.write("v 4 5 6\n", error)) << error;
  // Read after all writes but before commit: a reader of the destination still sees the old
  // content whole.
  EXPECT_EQ("old\n", contentOf(path));
  ASSERT_TRUE(file.commit(error)) << error;
  EXPECT_EQ("v 1 2 3\nv 4 5 6\n", contentOf(path));
  EXPECT_FALSE(file.held());
  EXPECT_EQ((std::vector<std::string>{"out.obj"}), dir.entries());
}

TEST(StagedFileTest, AbandonedOrDestroyedLeavesTheDestinationAsItWas) {
  ScratchDir dir;
  const std::string path = dir.file("out.obj");
  std::ofstream(path) << "old\n";
  std::string error;
  {
    // Goes out of scope without commit or abandon, so the destructor alone has to clean up.
    StagedFile destroyed;
    ASSERT_TRUE(destroyed.open(path, error)) << error;
    ASSERT_TRUE(destroyed.write("new\n", error)) << error;
  }
  StagedFile abandoned;
  ASSERT_TRUE(abandoned.open(path, error)) << error;
  // A finished file is still uncommitted, so abandon must be able to discard it.
  ASSERT_TRUE(abandoned.finish(error)) << error;
  abandoned.abandon();
  EXPECT_EQ("old\n", contentOf(path));
  EXPECT_EQ((std::vector<std::string>{"out.obj"}), dir.entries());
}

TEST(StagedFileTest, StagedNameCarriesHostAndProcess) {
  ScratchDir dir;
  StagedFile file;
  std::string error;
  ASSERT_TRUE(file.open(dir.file("out.obj"), error)) << error;
  const std::string prefix = quil::common::stagedPrefix("out.obj", quil::common::stagedHostName());
  EXPECT_EQ(::getpid(), quil::common::stagedNameProcess(quil::common::nameOf(file.stagedPath()), prefix))
      << file.stagedPath();
  // The staged file lies in the destination's own directory, which is also where open looks for
  // leftovers.
  EXPECT_EQ(dir.path() + "/", quil::common::directoryOf(file.stagedPath()));
}

// Two runs writing one destination at once: each commits its own bytes, and neither's cleanup
// touches the other's file.
TEST(StagedFileTest, TwoWritersOfOneDestinationKeepTheirOwnFiles) {
  ScratchDir dir;
  const std::string path = dir.file("b.qmb");
  StagedFile first, second;
  std::string error;
  ASSERT_TRUE(first.open(path, error)) << error;
  ASSERT_TRUE(second.open(path, error)) << error;
  // Host, process and destination are the same for both, so only the random part can keep the
  // names apart.
  EXPECT_NE(first.stagedPath(), second.stagedPath());
  ASSERT_TRUE(first.write("first", error)) << error;
  ASSERT_TRUE(second.write("second", error)) << error;
  ASSERT_TRUE(first.commit(error)) << error;
  EXPECT_EQ("first", contentOf(path));
  ASSERT_TRUE(second.commit(error)) << error;
  EXPECT_EQ("second", contentOf(path));

  // This writer opens before first is used again and gives up while first is still writing.
  // Cleaning up by destination instead of by its own name would delete the other's file.
  StagedFile failing;
  ASSERT_TRUE(failing.open(path, error)) << error;
  ASSERT_TRUE(first.open(path, error)) << error;
  ASSERT_TRUE(first.write("third", error)) << error;
  failing.abandon();
  ASSERT_TRUE(first.commit(error)) << error;
  EXPECT_EQ("third", contentOf(path));
  EXPECT_EQ((std::vector<std::string>{"b.qmb"}), dir.entries());
}

TEST(StagedFileTest, ExistingFileKeepsItsPermissionBits) {
  ScratchDir dir;
  const std::string path = dir.file("out.obj");
  std::ofstream(path) << "old\n";
  ASSERT_EQ(0, ::chmod(path.c_str(), 0600));
  StagedFile file;
  std::string error;
  ASSERT_TRUE(file.open(path, error) && file.write("new\n", error) && file.commit(error)) << error;
  EXPECT_EQ(static_cast<mode_t>(0600), modeOf(path));
  // A second mode is needed because 0600 is also what mkstemp gives a new file, so it could appear
  // without being copied. The same StagedFile is reused, so the bits must be taken anew for each
  // opening.
  ASSERT_EQ(0, ::chmod(path.c_str(), 0751));
  ASSERT_TRUE(file.open(path, error) && file.write("newer\n", error) && file.commit(error)) << error;
  EXPECT_EQ(static_cast<mode_t>(0751), modeOf(path));
}

struct LinkCase {
  const char* name;
  const char* link;    // created in the scratch directory
  const char* points;  // what the link holds
  const char* target;  // the file that must receive the content, in the scratch directory
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

// A link's text is resolved from the folder holding the link: ../real.obj in sub/out.obj means
// real.obj at the top. Chain passes through hop.obj to sub/real.obj, and Dangling names a file
// that does not exist yet and must be created.
const LinkCase kLinkCases[] = {
    {"Relative", "out.obj", "real.obj", "real.obj"},
    {"IntoASubdirectory", "out.obj", "sub/real.obj", "sub/real.obj"},
    {"FromASubdirectory", "sub/out.obj", "../real.obj", "real.obj"},
    {"Chain", "out.obj", "hop.obj", "sub/real.obj"},
    {"Dangling", "out.obj", "sub/new.obj", "sub/new.obj"},
};

// GoogleTest wants one fixture class per suite, so the parameterised tests cannot share the
// StagedFileTest name.
class StagedFileLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(StagedFileLinkTest, SymbolicLinkIsWrittenThrough) {
  const LinkCase& c = GetParam();
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  // Both possible targets start with old content, so a write that lands on the wrong one leaves
  // the expected file unchanged and fails.
  std::ofstream(dir.file("real.obj")) << "old\n";
  std::ofstream(dir.file("sub/real.obj")) << "old\n";
  ASSERT_EQ(0, ::symlink("sub/real.obj", dir.file("hop.obj").c_str()));
  ASSERT_EQ(0, ::symlink(c.points, dir.file(c.link).c_str()));
  StagedFile file;
  std::string error;
  ASSERT_TRUE(file.open(dir.file(c.link), error) && file.write("new\n", error) && file.commit(error)) << error;
  // Replacing the path itself would turn the link into a regular file and leave its target stale.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file(c.link)));
  EXPECT_EQ("new\n", contentOf(dir.file(c.target)));
}

INSTANTIATE_TEST_SUITE_P(Links, StagedFileLinkTest, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<LinkCase>& test) { return std::string(test.param.name); });

TEST(StagedFileTest, LinkLoopIsReported) {
  ScratchDir dir;
  // a points to b and b back to a, so following the links never reaches a file; open must give up
  // with an error.
  ASSERT_EQ(0, ::symlink("b", dir.file("a").c_str()));
  ASSERT_EQ(0, ::symlink("a", dir.file("b").c_str()));
  StagedFile file;
  std::string error;
  EXPECT_FALSE(file.open(dir.file("a"), error));
  EXPECT_NE(std::string::npos, error.find("symbolic links")) << error;
}

// Only files of this host and of processes that have ended are leftovers; others may be in use.
// The directory is looked through once, for every destination in it.
TEST(StagedFileTest, OpeningRemovesDeadLeftoversOfThisHostOnly) {
  ScratchDir dir;
  const std::string host = quil::common::stagedHostName();
  const pid_t ended = endedProcess();
  const std::string deadStaged = leftover("out.obj", host, ended, ".quil-staged");
  const std::string deadBackup = leftover("out.obj", host, ended, ".quil-backup");
  // The parent of the test process is alive and is not the caller, so it stands for another run
  // still at work.
  const std::string live = leftover("out.obj", host, ::getppid(), ".quil-staged");
  // This host name begins with the real one, so comparing only the start of it would wrongly
  // remove the file.
  const std::string otherHost = leftover("out.obj", host + "-other", ended, ".quil-staged");
  const std::string otherDestination = leftover("other.obj", host, ended, ".quil-staged");
  for (const std::string& name : {deadStaged, deadBackup, live, otherHost, otherDestination})
    std::ofstream(dir.file(name)) << "left over\n";
  StagedFile file;
  std::string error;
  ASSERT_TRUE(file.open(dir.file("out.obj"), error) && file.commit(error)) << error;
  // Both dead files of out.obj go, and so does the one of other.obj, although only out.obj was
  // opened. The sort matches the order in which entries() lists names.
  std::vector<std::string> expected = {live, otherHost, "out.obj"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, dir.entries());
}

struct SignalCase {
  const char* name;
  int signal;
};

// Names the case in test listings and failures.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

const SignalCase kSignalCases[] = {{"Interrupt", SIGINT}, {"Terminate", SIGTERM}};

class StagedFileSignalTest : public testing::TestWithParam<SignalCase> {};

// The child holds staged files (one path longer than usual, and slots reused after commits) and
// waits; the signal must leave no staged file and end the child by that signal.
TEST_P(StagedFileSignalTest, TerminatingSignalRemovesStagedFiles) {
  ScratchDir dir;
  // The folder and file names of 200 characters each make a path of over 400, while each name
  // stays within the usual limit of 255 bytes.
  const std::string deep = dir.file(std::string(200, 'd'));
  std::filesystem::create_directory(deep);
  int ready[2];
  ASSERT_EQ(0, ::pipe(ready));
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    // Called in the child only, so the test process keeps its own signal handling.
    quil::common::removeStagedFilesOnSignals();
    std::string error;
    StagedFile committed;
    // Committed before the others open, so their entries can take the place it gave up; done.obj
    // itself must outlive the signal.
    bool ok = committed.open(dir.file("done.obj"), error) && committed.commit(error);
    std::vector<StagedFile> held(3);
    ok = ok && held[0].open(dir.file("a.obj"), error) && held[0].write("a", error);
    ok = ok && held[1].open(deep + "/" + std::string(200, 'n') + ".obj", error);
    ok = ok && held[2].open(dir.file("c.obj"), error) && held[2].finish(error);
    const char byte = ok ? 'y' : 'n';
    // The byte tells the parent that the handlers are set and the files exist. A signal sent
    // earlier could end the child before there was anything to remove.
    if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
    // Keeps the child waiting here, so it never runs on into the parent's half of the test.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  // The parent has closed its own write end, so if the child dies early this read returns 0
  // instead of blocking.
  ASSERT_EQ(1, ::read(ready[0], &byte, 1));
  ::close(ready[0]);
  EXPECT_EQ('y', byte);
  ASSERT_EQ(0, ::kill(child, GetParam().signal));
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  // The child must die by the signal itself and not exit with a code, so that whoever waits for it
  // can see it was interrupted.
  EXPECT_TRUE(WIFSIGNALED(status));
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(GetParam().signal, WTERMSIG(status));
  }
  const std::string deepName = std::string(200, 'd');
  EXPECT_EQ((std::vector<std::string>{deepName, "done.obj"}), dir.entries());
  // entries() shows the deep folder only by name, so its content is checked separately.
  EXPECT_TRUE(std::filesystem::is_empty(deep));
}

INSTANTIATE_TEST_SUITE_P(Signals, StagedFileSignalTest, testing::ValuesIn(kSignalCases),
                         [](const testing::TestParamInfo<SignalCase>& test) { return std::string(test.param.name); });

}  // namespace
