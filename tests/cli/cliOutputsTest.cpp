// How quilmorph commits its outputs and reads its inputs when they are odd, clash, or the run is
// interrupted: nothing wrong committed, nothing left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cliFixture.h"
#include "tests/cli/runProcess.h"

namespace {

using quil::test::readText;
using quil::test::writeText;

// Whether a path exists as a directory entry, a dangling link included.
bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Test meshes, named as the rest of this file uses them.
std::string gridObj(int n, double bump, bool triangles = false) { return quil::test::uvGridObj(n, bump, triangles); }

// Quotes a path for the shell command lines below. Nothing inside is escaped, so s must not
// contain a single quote itself.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs argv with stdout and stderr on /dev/null, without waiting.
pid_t spawn(const std::vector<std::string>& argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    std::vector<char*> args;
    // execv takes pointers to non-const char but leaves the strings alone. They belong to argv,
    // which the child has as its own copy after the fork.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only if execv fails. _exit ends the child without flushing the stdio buffers or
    // running the exit handlers it inherited from the test process, which would otherwise happen
    // twice.
    _exit(127);
  }
  return pid;
}

// Returns the raw wait status, not an exit code, so callers can tell a normal exit from a death by
// signal with the W macros. Each spawned run needs this call to be reaped.
int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Opens a FIFO for writing once the run has opened it for reading; -1 when the run ended first or
// a minute went by, so that a run that fails early fails the test instead of hanging it.
int openFifoWhenRead(const std::string& fifo, pid_t run) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    int status = 0;
    if (errno != ENXIO || waitpid(run, &status, WNOHANG) == run) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

// Whether seen() comes true within a minute.
bool appears(const std::function<bool()>& seen) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!seen()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class CliOutputsTest : public quil::test::CliFixture {
 public:
  using CliFixture::path;

  // The deform command with "@" in the further arguments standing for the test folder; an option
  // the command already has gets the new value instead.
  std::vector<std::string> argsWith(const std::vector<std::string>& extra) const {
    return argsWith(deformArgs(), extra);
  }
  // As argsWith, for the bind command.
  std::vector<std::string> bindArgsWith(const std::vector<std::string>& extra) const {
    return argsWith(bindArgs(), extra);
  }
  std::vector<std::string> argsWith(std::vector<std::string> args, const std::vector<std::string>& extra) const {
    for (size_t k = 0; k < extra.size(); ++k) {
      std::string a = extra[k];
      if (!a.empty() && a[0] == '@') a = dir_ + a.substr(1);
      auto given = std::find(args.begin(), args.end(), a);
      if (given != args.end() && given + 1 != args.end() && k + 1 < extra.size()) {
        std::string v = extra[++k];
        *(given + 1) = !v.empty() && v[0] == '@' ? dir_ + v.substr(1) : v;
        continue;
      }
      args.push_back(a);
    }
    return args;
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename());
    // Directory iteration has no defined order, so the names are sorted to let two listings be
    // compared directly.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Names of staged files and backups in the test folder.
  std::vector<std::string> staged() const {
    std::vector<std::string> names;
    for (const auto& name : entries()) {
      if (name.ends_with(".quil-staged") || name.ends_with(".quil-backup")) names.push_back(name);
    }
    return names;
  }
};

// Expands each "@" in an expected message, wherever it stands, while argsWith expands only a
// leading one. path("") ends in a slash, which is dropped so that "@/x" does not get two.
std::string fillIn(const CliOutputsTest& t, std::string text) {
  std::string folder = t.path("");
  folder.pop_back();
  // The search resumes after the inserted folder name, so an "@" inside that name would not be
  // expanded again and the loop ends.
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
    text.replace(at, 1, folder);
  return text;
}

struct RefusedRun {
  const char* name;
  std::function<void(CliOutputsTest*)> prepare;
  std::vector<std::string> extra;  // "@" is the test folder
  const char* message;             // part of the one error line; "@" is the test folder
  bool bind = false;               // the bind command instead of deform
  long long memoryLimit = 0;       // bytes of address space the run may take; 0 for no limit
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const RefusedRun& c, std::ostream* os) { *os << c.name; }

class CliRefusedRunTest : public CliOutputsTest, public ::testing::WithParamInterface<RefusedRun> {};

void put(CliOutputsTest* t, const char* name, const std::string& text) { writeText(t->path(name), text); }

// A test mesh with its face k (0-based) replaced by line, or left out when line is empty.
std::string withFace(std::string obj, int k, const std::string& line) {
  std::size_t at = obj.find("\nf ") + 1;
  for (int face = 0; face < k; ++face) at = obj.find("\nf ", at) + 1;
  const std::size_t end = obj.find('\n', at) + 1;
  return obj.replace(at, end - at, line.empty() ? "" : line + "\n");
}

// The text with a comment line after it that takes the file past 16K.
std::string pastTheLimit(const std::string& text) { return text + "# " + std::string(20000, '-') + "\n"; }

// A mesh of the same layout (all but the x y z the same), past 16K: each x y z of its v lines written with
// 150 more zeros.
std::string withLongNumbers(const std::string& obj) {
  std::istringstream in(obj);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("v ", 0) == 0) {
      std::istringstream v(line.substr(2));
      line = "v";
      for (std::string x; v >> x;)
        line += " " + x + (x.find('.') == std::string::npos ? "." : "") + std::string(150, '0');
    }
    out += line + "\n";
  }
  return out;
}

const RefusedRun kRefusedRuns[] = {
    // Two outputs, or an output and an input, that are one file.
    {"OutIsTheBinding",
     [](CliOutputsTest*) {},
     {"--binding", "@/out.obj"},
     "--binding: @/out.obj is the same file as --out (@/out.obj)"},
    {"OutIsTheHostLog",
     [](CliOutputsTest*) {},
     {"--host-log", "@/out.obj"},
     "--host-log: @/out.obj is the same file as --out (@/out.obj)"},
    {"DumpIsTheHostLog",
     [](CliOutputsTest*) {},
     {"--dump-correspondence", "@/x", "--host-log", "@/sub/../x"},
     "--host-log: @/sub/../x is the same file as --dump-correspondence (@/x)"},
    {"OutIsTheBase",
     [](CliOutputsTest*) {},
     {"--out", "@/base.obj"},
     "--out: @/base.obj is also the input --base (@/base.obj)"},
    {"OutLinksToThePre",
     [](CliOutputsTest* t) { symlink("pre.obj", t->path("link.obj").c_str()); },
     {"--out", "@/link.obj"},
     "--out: @/link.obj is also the input --pre (@/pre.obj)"},
    {"OutIsTheBindingRead",
     [](CliOutputsTest* t) { put(t, "b.qmb", "QUILBIND garbage"); },
     {"--binding", "@/b.qmb", "--out", "@/b.qmb"},
     "--out: @/b.qmb is also the input --binding (@/b.qmb)"},
    {"OutIsTheWeights",
     [](CliOutputsTest* t) { put(t, "w.txt", "1\n"); },
     {"--weights", "@/w.txt", "--host-log", "@/w.txt"},
     "--host-log: @/w.txt is also the input --weights (@/w.txt)"},
    {"FramesOverTheirTargets",
     [](CliOutputsTest* t) {
       put(t, "t.1.obj", gridObj(6, 0.5, true));
       put(t, "t.2.obj", gridObj(6, 0.5, true));
     },
     {"--frames", "1:2", "--target", "@/t.%d.obj", "--out", "@/t.%d.obj"},
     "--out: @/t.1.obj is also the input --target (@/t.1.obj)"},
    {"FrameIsTheBinding",
     [](CliOutputsTest* t) {
       put(t, "t.1.obj", gridObj(6, 0.5, true));
       put(t, "t.2.obj", gridObj(6, 0.5, true));
     },
     {"--frames", "1:2", "--target", "@/t.%d.obj", "--out", "@/o.%d.obj", "--binding", "@/o.2.obj"},
     "--binding: @/o.2.obj is the same file as --out (@/o.2.obj)"},
    // Outputs that could not be committed, found before any input is read.
    {"OutIntoAMissingDirectory",
     [](CliOutputsTest* t) { put(t, "base.obj", "not a mesh\n"); },
     {"--out", "@/missing/out.obj"},
     "--out: directory @/missing does not exist"},
    {"BindingIntoAMissingDirectory",
     [](CliOutputsTest*) {},
     {"--binding", "@/missing/b.qmb"},
     "--binding: directory @/missing does not exist"},
    {"HostLogIntoAMissingDirectory",
     [](CliOutputsTest*) {},
     {"--host-log", "@/missing/log"},
     "--host-log: directory @/missing does not exist"},
    {"FrameIntoAMissingDirectory",
     [](CliOutputsTest* t) {
       put(t, "t.1.obj", gridObj(6, 0.5, true));
       put(t, "t.2.obj", gridObj(6, 0.5, true));
     },
     {"--frames", "1:2", "--target", "@/t.%d.obj", "--out", "@/%d/o.obj"},
     "--out: directory @/1 does not exist"},
    {"OutIntoAFile", [](CliOutputsTest*) {}, {"--out", "@/base.obj/out.obj"}, "--out: @/base.obj is not a directory"},
    {"OutIsADirectory",
     [](CliOutputsTest* t) { mkdir(t->path("out.obj").c_str(), 0755); },
     {"--binding", "@/b.qmb"},
     "--out: @/out.obj is a directory"},
    {"LaterFrameIsADirectory",
     [](CliOutputsTest* t) {
       for (int f = 1; f <= 4; ++f) put(t, ("t." + std::to_string(f) + ".obj").c_str(), gridObj(6, 0.1 * f, true));
       mkdir(t->path("o.2.obj").c_str(), 0755);
     },
     {"--frames", "1:4", "--target", "@/t.%d.obj", "--out", "@/o.%d.obj", "--binding", "@/b.qmb"},
     "--out: @/o.2.obj is a directory"},
    // Inputs that are not files to read.
    {"EndlessDevice", [](CliOutputsTest*) {}, {"--base", "/dev/zero"}, "/dev/zero: is a device, not a file"},
    {"DirectoryAsInput", [](CliOutputsTest*) {}, {"--pre", "@"}, "@: is a directory"},
    {"InputPastTheLimit",
     [](CliOutputsTest*) {},
     {"--max-input-size", "1K"},
     "@/base.obj: file too large (more than 1024 bytes; see --max-input-size)"},
    {"BadLimit", [](CliOutputsTest*) {}, {"--max-input-size", "lots"}, "--max-input-size"},
    // The limit holds in every reader of a run, a worker's too; the meshes stay below it. A frame fails
    // after the first has bound: --quiet keeps the summary line of that binding off.
    {"WeightsPastTheLimit",
     [](CliOutputsTest* t) { put(t, "w.txt", pastTheLimit("0.5\n")); },
     {"--weights", "@/w.txt", "--max-input-size", "16K"},
     "@/w.txt: file too large (more than 16384 bytes; see --max-input-size)"},
    {"MembersPastTheLimit",
     [](CliOutputsTest* t) { put(t, "m.txt", pastTheLimit("0\n")); },
     {"--members", "@/m.txt", "--max-input-size", "16K"},
     "@/m.txt: file too large (more than 16384 bytes; see --max-input-size)"},
    {"BindingPastTheLimit",
     [](CliOutputsTest* t) { put(t, "b.qmb", pastTheLimit("")); },
     {"--binding", "@/b.qmb", "--max-input-size", "16K"},
     "@/b.qmb: file too large (more than 16384 bytes; see --max-input-size)"},
    {"LaterFramePastTheLimit",
     [](CliOutputsTest* t) {
       put(t, "t.1.obj", gridObj(6, 0.1, true));
       put(t, "t.2.obj", pastTheLimit(gridObj(6, 0.2, true)));
     },
     {"--frames", "1:2", "--target", "@/t.%d.obj", "--out", "@/o.%d.obj", "--jobs", "1", "--max-input-size", "16K",
      "--quiet"},
     "@/t.2.obj: file too large (more than 16384 bytes; see --max-input-size)"},
    {"LaterFrameOfTheFirstLayoutPastTheLimit",
     [](CliOutputsTest* t) {
       put(t, "t.1.obj", gridObj(6, 0.1, true));
       put(t, "t.2.obj", withLongNumbers(gridObj(6, 0.2, true)));
     },
     {"--frames", "1:2", "--target", "@/t.%d.obj", "--out", "@/o.%d.obj", "--jobs", "1", "--max-input-size", "16K",
      "--quiet"},
     "@/t.2.obj: file too large (more than 16384 bytes; see --max-input-size)"},
    {"WorkerFramePastTheLimit",
     [](CliOutputsTest* t) {
       put(t, "t.1.obj", gridObj(6, 0.1, true));
       put(t, "t.2.obj", gridObj(6, 0.2, true));
       put(t, "t.3.obj", pastTheLimit(gridObj(6, 0.3, true)));
     },
     {"--frames", "1:3", "--target", "@/t.%d.obj", "--out", "@/o.%d.obj", "--jobs", "2", "--max-input-size", "16K",
      "--quiet"},
     "@/t.3.obj: file too large (more than 16384 bytes; see --max-input-size)"},
    {"BindPrePastTheLimit",
     [](CliOutputsTest* t) { put(t, "pre.obj", pastTheLimit(gridObj(6, 0.0, true))); },
     {"--max-input-size", "16K"},
     "@/pre.obj: file too large (more than 16384 bytes; see --max-input-size)",
     true},
    {"NulBytesAfterAValidMesh",
     [](CliOutputsTest* t) { put(t, "base.obj", gridObj(9, 0.0) + std::string(100000, '\0')); },
     {},
     "@/base.obj:"},
    {"MissingLaterFrameOfAHugeRange",
     [](CliOutputsTest* t) {
       for (int f = 0; f <= 3; ++f) put(t, ("t." + std::to_string(f) + ".obj").c_str(), gridObj(6, 0.1 * f, true));
     },
     {"--frames", "0:2147483647", "--target", "@/t.%d.obj", "--out", "@/o.%d.obj"},
     "--target: frame 4: @/t.4.obj does not exist",
     false,
     512ll << 20},
    // TARGET must be PRE in another pose: PRE's faces, listing the same vertices in the same order.
    {"TargetFacesRenumbered",
     [](CliOutputsTest* t) { put(t, "target.obj", withFace(gridObj(6, 0.5, true), 0, "f 2/2 9/9 1/1")); },
     {},
     "face 1 differs: @/target.obj:101 lists other vertices than @/pre.obj:101; TARGET must be PRE in another pose"},
    {"TargetWithAFaceLess",
     [](CliOutputsTest* t) { put(t, "target.obj", withFace(gridObj(6, 0.5, true), 71, "")); },
     {},
     "@/pre.obj has 72 faces but @/target.obj has 71; the first one more is at @/pre.obj:172"},
    {"PreThatLostAFaceBoundByFaces",
     [](CliOutputsTest* t) { put(t, "pre.obj", withFace(gridObj(6, 0.0, true), 9, "")); },
     {"--method", "faces"},
     "face 10 differs: @/target.obj:110 lists other vertices than @/pre.obj:110"},
    // The same checks before bind reads anything.
    {"BindingIsTheBase",
     [](CliOutputsTest*) {},
     {"--binding", "@/base.obj"},
     "--binding: @/base.obj is also the input --base (@/base.obj)",
     true},
    {"BindHostLogIsThePre",
     [](CliOutputsTest*) {},
     {"--host-log", "@/pre.obj"},
     "--host-log: @/pre.obj is also the input --pre (@/pre.obj)",
     true},
    {"BindReportIsTheBinding",
     [](CliOutputsTest*) {},
     {"--report", "@/b.qmb"},
     "--report: @/b.qmb is the same file as --binding (@/b.qmb)",
     true},
    {"BindingIntoAMissingDirectoryBeforeBinding",
     [](CliOutputsTest* t) { put(t, "base.obj", "not a mesh\n"); },
     {"--binding", "@/missing/b.qmb"},
     "--binding: directory @/missing does not exist",
     true},
    {"BindReportImageIsADirectory",
     [](CliOutputsTest*) {},
     {"--report-image", "@/sub"},
     "--report-image: @/sub is a directory",
     true},
    {"RepeatedWeightIndex",
     [](CliOutputsTest* t) { put(t, "w.txt", "# group\n0 1\n5 0.5\n0 1\n"); },
     {"--weights", "@/w.txt"},
     "@/w.txt:4: vertex 0 is listed twice (first on line 2)"},
};

TEST_P(CliRefusedRunTest, IsRefusedWithOneLineAndWritesNothing) {
  const RefusedRun& c = GetParam();
  mkdir(path("sub").c_str(), 0755);
  c.prepare(this);
  const std::vector<std::string> before = entries();
  const std::string base = readText(path("base.obj"));
  auto r = runProcess(quil::test::memoryLimited(c.bind ? bindArgsWith(c.extra) : argsWith(c.extra), c.memoryLimit));
  EXPECT_EQ(2, r.exitCode) << r.err;
  EXPECT_NE(std::string::npos, r.err.find(fillIn(*this, c.message))) << r.err;
  EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_EQ(before, entries());
  EXPECT_EQ(base, readText(path("base.obj")));
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CliRefusedRunTest, ::testing::ValuesIn(kRefusedRuns),
                         [](const ::testing::TestParamInfo<RefusedRun>& param) { return param.param.name; });

TEST_F(CliOutputsTest, NulBytesAreNamedByFileAndLine) {
  const std::string mesh = gridObj(9, 0.0);
  writeText(path("base.obj"), mesh + std::string(4096, '\0'));
  auto r = runProcess(deformArgs());
  const auto lines = std::count(mesh.begin(), mesh.end(), '\n');
  EXPECT_NE(std::string::npos,
            r.err.find(path("base.obj") + ":" + std::to_string(lines + 1) + ": line holds NUL bytes"))
      << r.err;
}

TEST_F(CliOutputsTest, ExistingOutKeepsItsPermissionBits) {
  writeText(path("out.obj"), "old\n");
  // 0600 is tighter than a new file gets under a common umask, so an output replaced by a fresh
  // file without copying the mode would show.
  chmod(path("out.obj").c_str(), 0600);
  auto r = runProcess(deformArgs());
  ASSERT_EQ(0, r.exitCode) << r.err;
  struct stat st {};
  ASSERT_EQ(0, stat(path("out.obj").c_str(), &st));
  // The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits.
  EXPECT_EQ(static_cast<mode_t>(0600), st.st_mode & 07777);
  EXPECT_NE("old\n", readText(path("out.obj")));
}

TEST_F(CliOutputsTest, OutThatIsALinkIsWrittenThrough) {
  mkdir(path("shots").c_str(), 0755);
  writeText(path("shots/real.obj"), "old\n");
  // A relative link target is resolved from the folder that holds the link, so this one points to
  // shots/real.obj in the test folder.
  ASSERT_EQ(0, symlink("shots/real.obj", path("out.obj").c_str()));
  auto r = runProcess(deformArgs());
  ASSERT_EQ(0, r.exitCode) << r.err;
  // Renaming a finished file onto the link itself would replace the link, so both the link and the
  // new content behind it are checked.
  EXPECT_TRUE(std::filesystem::is_symlink(path("out.obj")));
  EXPECT_NE(std::string::npos, readText(path("shots/real.obj")).find("\nf "));
  EXPECT_TRUE(staged().empty());
}

TEST_F(CliOutputsTest, NonFiniteResultIsRefusedAndNothingIsWritten) {
  // The change at one corner overflows a double: 1e308 - (-1e308).
  std::string target = gridObj(6, 0.5, true), pre = gridObj(6, 0.0, true);
  // The first vertex has u = v = 0 and is printed as exactly these eight characters. Both
  // replacements hit the same corner, so the two extremes meet in one difference.
  target.replace(target.find("v 0 0 0\n"), 8, "v 0 0 1e308\n");
  pre.replace(pre.find("v 0 0 0\n"), 8, "v 0 0 -1e308\n");
  writeText(path("target.obj"), target);
  writeText(path("pre.obj"), pre);
  auto r = runProcess(argsWith({"--binding", "@/b.qmb"}));
  // A result that fails during evaluation gives 1, unlike the refused command lines above, which
  // give 2.
  EXPECT_EQ(1, r.exitCode) << r.err;
  // The vertex index counts from 0 and the v line from 1, so both numbers name the same first
  // vertex of the base.
  EXPECT_NE(std::string::npos, r.err.find("vertex 0 (v line 1 of " + path("base.obj") + ")")) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("not finite")) << r.err;
  EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
  EXPECT_FALSE(exists(path("out.obj")));
  EXPECT_FALSE(exists(path("b.qmb")));
  EXPECT_TRUE(staged().empty());
}

// A crash between the renames must never leave a new binding beside an old OUT: OUT goes in first.
TEST_F(CliOutputsTest, OutIsCommittedBeforeTheBinding) {
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, dir_.c_str(), IN_MOVED_TO), 0);
  auto r = runProcess(argsWith({"--binding", "@/b.qmb", "--host-log", "@/log"}));
  ASSERT_EQ(0, r.exitCode) << r.err;
  std::vector<std::string> moved;
  alignas(inotify_event) char buffer[65536];
  for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // The host command writes a staged file under its staged name: no output is committed by that.
      const std::string name = event->len > 0 ? event->name : "";
      if (!name.empty() && !name.ends_with(".quil-staged")) moved.push_back(name);
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_EQ((std::vector<std::string>{"out.obj", "log", "b.qmb"}), moved);
}

TEST_F(CliOutputsTest, PipesAreReadAsFiles) {
  const std::string tool = QUIL_TOOL;
  auto r = runProcess({"/bin/bash", "-c",
                       "cat " + quoted(path("base.obj")) + " | " + quoted(tool) +
                           " deform --base /dev/stdin --pre <(cat " + quoted(path("pre.obj")) + ") --target " +
                           quoted(path("target.obj")) + " --out " + quoted(path("piped.obj"))});
  ASSERT_EQ(0, r.exitCode) << r.err;
  auto direct = runProcess(deformArgs("direct.obj"));
  ASSERT_EQ(0, direct.exitCode) << direct.err;
  EXPECT_EQ(readText(path("direct.obj")), readText(path("piped.obj")));
}

TEST_F(CliOutputsTest, WeightsAsCommentedIndexPairs) {
  // Vertices 0 and 99 half weighted, 5 fully, all others out of the group.
  std::string list;
  // One line for each of the 100 base vertices (10 by 10), in index order.
  for (int k = 0; k < 100; ++k) list += k == 0 || k == 99 ? "0.5\n" : k == 5 ? "1\n" : "0\n";
  writeText(path("list.txt"), list);
  // The same weights as pairs, out of order and with comments between them. Vertices that are not
  // listed must count as 0 for the two outputs to match.
  writeText(path("pairs.txt"), "# vertex group Cheek\n99 0.5\n# from the exporter\n5 1\n0 0.5\n");
  auto fromList = runProcess(argsWith({"--out", "@/list.obj", "--weights", "@/list.txt"}));
  auto fromPairs = runProcess(argsWith({"--out", "@/pairs.obj", "--weights", "@/pairs.txt"}));
  ASSERT_EQ(0, fromList.exitCode) << fromList.err;
  ASSERT_EQ(0, fromPairs.exitCode) << fromPairs.err;
  EXPECT_EQ(readText(path("list.obj")), readText(path("pairs.obj")));
}

TEST_F(CliOutputsTest, LeftoversOfEndedRunsOfThisHostAreRemoved) {
  char host[256] = {};
  // The last byte is held back and stays zero, so the name is terminated even if it was cut short.
  gethostname(host, sizeof host - 1);
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  // The child has to be reaped: until then its process id still exists and the run it stands for
  // would look alive.
  waitFor(ended);
  const std::string dead = ".out.obj@" + std::string(host) + "." + std::to_string(ended) + ".Ab12Cd.quil-staged";
  // Differs from the other name only in the process id, which is that of the running test, so
  // liveness alone decides which file goes.
  const std::string live = ".out.obj@" + std::string(host) + "." + std::to_string(getpid()) + ".Ab12Cd.quil-staged";
  writeText(path(dead), "147 MB of an interrupted run\n");
  writeText(path(live), "a run still writing\n");
  auto r = runProcess(deformArgs());
  ASSERT_EQ(0, r.exitCode) << r.err;
  EXPECT_FALSE(exists(path(dead)));
  EXPECT_TRUE(exists(path(live)));
}

// Frame 2's target is a pipe: once quilmorph opens it, frame 1's output is staged and the run waits.
TEST_F(CliOutputsTest, TerminatingSignalLeavesNoStagedFile) {
  writeText(path("t.1.obj"), gridObj(6, 0.2, true));
  ASSERT_EQ(0, mkfifo(path("t.2.obj").c_str(), 0600));
  const pid_t run = spawn(argsWith({"--frames", "1:2", "--target", "@/t.%d.obj", "--out", "@/o.%d.obj", "--binding",
                                    "@/b.qmb", "--host-log", "@/log"}));
  const int fifo = openFifoWhenRead(path("t.2.obj"), run);
  if (fifo < 0) kill(run, SIGKILL);
  ASSERT_GE(fifo, 0) << "the run never opened its second frame";
  EXPECT_FALSE(staged().empty());
  kill(run, SIGTERM);
  const int status = waitFor(run);
  close(fifo);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(staged().empty());
  EXPECT_FALSE(exists(path("o.1.obj")));
  EXPECT_FALSE(exists(path("b.qmb")));
}

// Each pair of runs creates one binding at once; whichever commits last, what is left is a whole
// binding that the next run takes.
TEST_F(CliOutputsTest, RunsCreatingOneBindingAtOnceBothSucceed) {
  // How the two processes overlap differs from round to round, so the race is tried several times.
  for (int pair = 0; pair < 5; ++pair) {
    // Without this, later rounds would find the binding of the round before and read it instead of
    // creating one.
    std::remove(path("b.qmb").c_str());
    const pid_t first = spawn(argsWith({"--out", "@/first.obj", "--binding", "@/b.qmb"}));
    const pid_t second = spawn(argsWith({"--out", "@/second.obj", "--binding", "@/b.qmb"}));
    const int a = waitFor(first), b = waitFor(second);
    EXPECT_TRUE(WIFEXITED(a) && WEXITSTATUS(a) == 0) << a;
    EXPECT_TRUE(WIFEXITED(b) && WEXITSTATUS(b) == 0) << b;
    auto reuse = runProcess(argsWith({"--out", "@/third.obj", "--binding", "@/b.qmb"}));
    EXPECT_EQ(0, reuse.exitCode) << reuse.err;
    // The third run takes the binding left by whichever run committed last, and must still give
    // the same bytes as the first.
    EXPECT_EQ(readText(path("first.obj")), readText(path("third.obj")));
    EXPECT_TRUE(staged().empty());
  }
}

// Outputs that name a stream are written to once the run has succeeded, never replaced.
TEST_F(CliOutputsTest, StreamOutputsAreWrittenTo) {
  auto file = runProcess(argsWith({"--host-log", "@/log"}));
  ASSERT_EQ(0, file.exitCode) << file.err;
  auto r = runProcess(argsWith({"--out", "/dev/stdout", "--host-log", "/dev/null", "--quiet"}));
  ASSERT_EQ(0, r.exitCode) << r.err;
  EXPECT_EQ(readText(path("out.obj")), r.out);
  struct stat info {};
  ASSERT_EQ(0, stat("/dev/null", &info));
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_TRUE(staged().empty());
}

TEST_F(CliOutputsTest, NamedPipeOutGetsTheResultOnceTheRunSucceeded) {
  ASSERT_EQ(0, runProcess(argsWith({"--out", "@/file.obj"})).exitCode);
  ASSERT_EQ(0, mkfifo(path("out.pipe").c_str(), 0600));
  auto reading = std::async(std::launch::async, [&] { return readText(path("out.pipe")); });
  auto r = runProcess(argsWith({"--out", "@/out.pipe"}));
  ASSERT_EQ(0, r.exitCode) << r.err;
  EXPECT_EQ(readText(path("file.obj")), reading.get());
  struct stat info {};
  ASSERT_EQ(0, lstat(path("out.pipe").c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A run commits into a folder only while no other run does: it waits, and says so once.
TEST_F(CliOutputsTest, RunWaitsForTheFolderLockOfAnotherRun) {
  const int folder = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(0, flock(folder, LOCK_EX));
  auto running = std::async(std::launch::async, [&] { return runProcess(argsWith({"--binding", "@/b.qmb"})); });
  // Staged and ready to commit: while the lock is held here, nothing may be renamed.
  EXPECT_TRUE(appears([&] { return staged().size() == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(exists(path("out.obj")));
  EXPECT_FALSE(exists(path("b.qmb")));
  flock(folder, LOCK_UN);
  close(folder);
  const ProcessResult r = running.get();
  ASSERT_EQ(0, r.exitCode) << r.err;
  EXPECT_EQ("quilmorph: waiting for another run to finish writing in " + dir_ + "/\n", r.err);
  EXPECT_TRUE(exists(path("out.obj")));
  EXPECT_TRUE(exists(path("b.qmb")));
}

}  // namespace
