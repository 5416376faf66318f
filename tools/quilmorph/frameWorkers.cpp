#include "tools/quilmorph/frameWorkers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <tuple>
#include <vector>

#include "common/errnoMessage.h"
#include "common/stagedRegistry.h"
#include "binding/readFile.h"
#include "binding/runPieces.h"
#include "tools/quilmorph/jobCount.h"
#include "tools/quilmorph/workerArgs.h"

extern char** environ;

namespace {

// The descriptor a worker reports its frames on.
constexpr int kReportFd = 3;

// A temporary file of this run, removed when it ends, by a signal too.
class TempFile {
 public:
  TempFile() = default;
  ~TempFile() {
    if (path_.empty()) return;
    ::unlink(path_.c_str());
    quil::common::StagedRegistry::release(slot_);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  bool create(const std::string& what, std::string_view content, std::string& error) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir != nullptr && dir[0] == '/' ? dir : "/tmp") + "/quilmorph-" + what + "-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
      error = "cannot make a temporary file in " + name.substr(0, name.rfind('/')) + ": " +
              quil::common::errnoMessage(errno);
      return false;
    }
    path_ = name;
    slot_ = quil::common::StagedRegistry::add(path_);
    const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    if (!written) error = "cannot write " + path_;
    return written;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  quil::common::StagedRegistry::Slot* slot_ = nullptr;
};

}  // namespace

struct Worker {
  int first = 0, last = 0;  // its frames
  pid_t pid = -1;
  int fd = -1;  // its reports
  int done = 0;
  std::vector<std::string> staged;  // where its OUT files go, in frame order
  std::string pending;              // a report line not yet whole
  TempFile log;
  TempFile output;  // what it prints on stdout, shown in frame order
  TempFile errors;  // what it prints on stderr, shown only when it is the worker that failed: the notices of
                    // one that succeeded (waiting for another's host log to go in) are its own business
  int status = 0;
  bool ended = false;
  bool settled = false;  // every frame written and its log committed: only its ending is left
};

namespace {

// Starts one worker; its reports come through a pipe whose write end is its descriptor 3.
bool spawnWorker(Worker& w, const std::vector<std::string>& args, std::string& error) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    error = "cannot start a worker: " + quil::common::errnoMessage(errno);
    return false;
  }
  // Above the descriptor the worker gets it on, so that dup2 always makes a new one, inherited.
  const int writeEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kReportFd + 1);
  ::close(ends[1]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd, kReportFd);
  if (!w.output.path().empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, w.output.path().c_str(), O_WRONLY | O_APPEND, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, w.errors.path().c_str(), O_WRONLY | O_APPEND, 0);
  const int code = ::posix_spawn(&w.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(writeEnd);
  w.fd = ends[0];
  if (code == 0) return true;
  ::close(w.fd);
  w.fd = -1;
  error = "cannot start " + args[0] + ": " + quil::common::errnoMessage(code);
  return false;
}

using Workers = std::vector<std::unique_ptr<Worker>>;

void stopAll(Workers& workers) {
  for (auto& w : workers) {
    if (w->pid > 0 && !w->ended) ::kill(w->pid, SIGTERM);
  }
  for (auto& w : workers) {
    if (w->pid > 0 && !w->ended) ::waitpid(w->pid, &w->status, 0);
    w->ended = true;
    if (w->fd >= 0) ::close(w->fd);
    w->fd = -1;
  }
}

// Sets the kernel writing a staged file out while the workers go on, so that the sync at commit, which
// every file waits for, finds little left to do.
void startWriteback(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  ::close(fd);
}

// Reads what a worker reported; false once its pipe is closed.
bool readReports(Worker& w) {
  char buffer[256];
  const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  w.pending.append(buffer, static_cast<size_t>(n));
  for (size_t end; (end = w.pending.find('\n')) != std::string::npos; w.pending.erase(0, end + 1)) {
    if (w.pending.compare(0, end, "end") == 0) {
      w.settled = w.done == w.last - w.first + 1;
    } else if (static_cast<size_t>(w.done) < w.staged.size()) {
      startWriteback(w.staged[static_cast<size_t>(w.done++)]);
    }
  }
  return true;
}

class FramesBar {
 public:
  FramesBar(bool shown, int total) : shown_(shown), total_(total) {}
  void draw(int done) const {
    if (!shown_) return;
    constexpr int kWidth = 40;
    const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
    std::fprintf(stderr, "\rframes  [%s%s] %d/%d", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '-').c_str(), done, total_);
    std::fflush(stderr);
  }
  void clear() const {
    if (shown_) std::fputs("\r\033[K", stderr);
  }

 private:
  bool shown_;
  int total_;
};

// Prints what each worker printed on stdout once every worker before it has, so that the lines come in
// frame order, as one process prints them.
class WorkerLines {
 public:
  // Prints the lines of the workers done from the first not yet shown on; with upTo, of every worker
  // up to that one, done or not (a failed run's, whose later workers are stopped).
  void show(const Workers& workers, const FramesBar& bar, const Worker* upTo = nullptr) {
    for (; next_ < workers.size(); ++next_) {
      const Worker& w = *workers[next_];
      if (upTo == nullptr && !w.settled && !(w.ended && w.done == w.last - w.first + 1)) return;
      std::string text, ignored;
      if (!w.output.path().empty() && quil::io::readFile(w.output.path(), text, ignored) && !text.empty()) {
        bar.clear();
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
      }
      if (&w == upTo) return;
    }
  }

 private:
  size_t next_ = 0;
};

// Waits for every worker; on the first that fails, stops the others and tells which frame failed.
int watch(Workers& workers, const FramesBar& bar, int total, int ownDone) {
  if (workers.empty()) return 0;
  WorkerLines lines;
  for (size_t running = workers.size(); running > 0;) {
    std::vector<pollfd> polled;
    std::vector<Worker*> of;
    for (auto& w : workers) {
      if (w->ended || w->settled) continue;
      polled.push_back({w->fd, POLLIN, 0});
      of.push_back(w.get());
    }
    if (::poll(polled.data(), polled.size(), -1) < 0 && errno != EINTR) break;
    int done = ownDone;
    for (size_t k = 0; k < polled.size(); ++k) {
      Worker& w = *of[k];
      if (polled[k].revents == 0) continue;
      if (readReports(w)) {
        // A worker that is done need not be waited for: it is stopped when the run ends.
        running -= w.settled ? 1 : 0;
        continue;
      }
      ::waitpid(w.pid, &w.status, 0);
      w.ended = true;
      --running;
      const bool whole = WIFEXITED(w.status) && WEXITSTATUS(w.status) == 0 && w.done == w.last - w.first + 1;
      if (whole) continue;
      bar.clear();
      stopAll(workers);
      lines.show(workers, bar, &w);
      const int frame = w.first + w.done;
      // Its own error line names what failed; the workers stopped here printed nothing that is shown.
      std::string said, ignored;
      quil::io::readFile(w.errors.path(), said, ignored);
      std::fputs(said.c_str(), stderr);
      if (WIFEXITED(w.status) && WEXITSTATUS(w.status) != 0 && !said.empty()) return WEXITSTATUS(w.status);
      std::fprintf(stderr, "quilmorph: error: frame %d failed (its worker ended %s); nothing is written\n", frame,
                   WIFSIGNALED(w.status) ? strsignal(WTERMSIG(w.status)) : "before it was done");
      return 1;
    }
    for (const auto& w : workers) done += w->done;
    lines.show(workers, bar);
    bar.draw(std::min(done, total));
  }
  bar.clear();
  lines.show(workers, bar);
  return 0;
}

// One error line; the run's exit status.
int failed(const std::string& error) {
  std::fprintf(stderr, "quilmorph: error: %s\n", error.c_str());
  return 1;
}

unsigned cpusShared = 0;  // 0: not shared

int jobsFor(const DeformOptions& o, int frames, std::size_t vertices) {
  if (o.jobs == 1 || frames < 1) return 1;
  std::string notice;
  const int jobs = jobCount(o.jobs, frames, vertices, availableMemory(), notice);
  if (!notice.empty() && !o.quiet) std::printf("quilmorph: %s\n", notice.c_str());
  return jobs;
}

}  // namespace

FrameWorkers::FrameWorkers(const DeformOptions& o, std::pair<int, int> frames, std::function<std::string(int)> outPath)
    : options_(o), frames_(frames), ownLast_(frames.second), outPath_(std::move(outPath)) {}

FrameWorkers::~FrameWorkers() { stopAll(workers_); }

int FrameWorkers::start(const std::string& bindingPath, const std::function<std::string()>& bindingBytes,
                        StagedOutputs& outputs, std::size_t vertices) {
  if (tried_ || options_.worker) return 0;
  tried_ = true;
  const int frames = frames_.second - frames_.first + 1;
  const int jobs = jobsFor(options_, frames, vertices);
  if (jobs < 2) return 0;
  shareCpus(jobs);
  // Share k of the frames, the run's own first. The run starts its first frame last, so it takes a frame
  // fewer: on a binding file, always (it restores through the host's command, which checks the file again,
  // about a frame's time more than a worker's restore); on a binding it made, when that gives no worker more
  // than an even split would.
  const auto even = [&](int k) { return static_cast<int>(static_cast<long long>(k) * frames / jobs); };
  const bool onFile = !bindingBytes;
  const int own =
      even(1) > 1 && (onFile || (frames - even(1) + 1 + jobs - 2) / (jobs - 1) <= (frames + jobs - 1) / jobs)
          ? even(1) - 1
          : even(1);
  const auto start = [&](int k) {
    return k == 0 ? 0 : own + static_cast<int>(static_cast<long long>(k - 1) * (frames - own) / (jobs - 1));
  };
  const auto share = [&](int k) {
    return std::pair<int, int>(frames_.first + start(k), frames_.first + (k + 1 < jobs ? start(k + 1) : frames) - 1);
  };
  std::string error;
  // The run's own frames keep their places ahead of the workers': streams are written in that order.
  for (int f = frames_.first; f <= share(0).second; ++f) {
    if (!outputs.reserve(outPath_(f), error)) return failed(error);
  }
  std::string binding = bindingPath;
  if (binding.empty()) {
    const std::string bytes = bindingBytes();
    if (bytes.empty()) return 0;
    binding_ = std::make_unique<Worker>();
    if (!binding_->log.create("binding", bytes, error)) return failed(error);
    binding = binding_->log.path();
  }
  ownLast_ = share(0).second;
  for (int k = 1; k < jobs; ++k) {
    workers_.push_back(std::make_unique<Worker>());
    Worker& w = *workers_.back();
    std::tie(w.first, w.last) = share(k);
    for (int f = w.first; f <= w.last; ++f) {
      w.staged.push_back(outputs.stageForWorker(outPath_(f), error));
      if (w.staged.back().empty()) return failed(error);
    }
    if (!options_.hostLog.empty() && !w.log.create("log", "", error)) return failed(error);
    if (!options_.quiet && !w.output.create("stdout", "", error)) return failed(error);
    if (!w.errors.create("stderr", "", error)) return failed(error);
    const WorkerFrames given{static_cast<int>(::getpid()), {w.first, w.last}, w.staged};
    if (!spawnWorker(w, workerArgs(options_, binding, w.log.path(), given, jobs), error)) return failed(error);
  }
  return 0;
}

int FrameWorkers::finish(std::string& workerLog) {
  const int frames = frames_.second - frames_.first + 1;
  const int status = watch(workers_, FramesBar(!options_.quiet && ::isatty(STDERR_FILENO) != 0, frames), frames,
                           ownLast_ - frames_.first + 1);
  if (status != 0) return status;
  std::string error;
  for (const auto& w : workers_) {
    std::string text;
    if (!options_.hostLog.empty() && quil::io::readFile(w->log.path(), text, error)) workerLog += text;
  }
  return 0;
}

std::size_t verticesFromSizes(const std::string& base, const std::string& target) {
  struct stat info {};
  std::size_t bytes = 0;
  for (const std::string* path : {&base, &target}) {
    if (::stat(path->c_str(), &info) == 0) bytes += static_cast<std::size_t>(info.st_size);
  }
  return bytes / 24;
}

void shareCpus(int processes) {
  const int cpus = usableCpus();
  cpusShared = static_cast<unsigned>(std::max(1, (cpus + processes - 1) / std::max(1, processes)));
  quil::io::limitReadThreads(cpusShared);
}

unsigned cpusOfThisProcess() { return cpusShared != 0 ? cpusShared : static_cast<unsigned>(usableCpus()); }

bool becomeWorker(const WorkerFrames& given) {
  // The parent's end, however it ends, ends the worker; a parent already gone has no use for it.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != given.parent) return false;
  return given.staged.size() == static_cast<size_t>(given.frames.second - given.frames.first + 1);
}

void reportWorkerEnd(const DeformOptions& o) {
  if (!o.worker) return;
  // Every line is in its file before the parent shows it.
  std::cout.flush();
  std::fflush(stdout);
  // A parent already gone needs no answer.
  if (::write(kReportFd, "end\n", 4) != 4) return;
}

bool stageFrameOut(StagedOutputs& outputs, const DeformOptions& o, int frame, const std::string& path,
                   const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                   std::string& error) {
  if (!o.worker) {
    if (!outputs.stageStream(path, produce, error)) return false;
    // Written out while later frames are deformed, as a worker's are, so that the sync at commit waits less.
    if (o.frames) startWriteback(outputs.stagedPathOf(path));
    return true;
  }
  const std::string& staged = o.worker->staged[static_cast<size_t>(frame - o.worker->frames.first)];
  // Never created here: a file the parent removed stays removed.
  const int fd = ::open(staged.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write " + path + ": " + quil::common::errnoMessage(errno);
    return false;
  }
  bool written = true;
  produce([&](std::string_view piece) {
    while (written && !piece.empty()) {
      const ssize_t n = ::write(fd, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        written = false, error = "cannot write " + path + ": " + quil::common::errnoMessage(errno);
      else
        piece.remove_prefix(static_cast<size_t>(n));
    }
    return written;
  });
  if (::close(fd) != 0 && written)
    written = false, error = "cannot write " + path + ": " + quil::common::errnoMessage(errno);
  const std::string report = std::to_string(frame) + "\n";
  return written && ::write(kReportFd, report.data(), report.size()) == static_cast<ssize_t>(report.size());
}
