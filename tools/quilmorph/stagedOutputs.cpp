/*
 * Collects a run's outputs and puts them in place together at commit. Each staging function opens
 * an entry in outputs_, either a staged file or a held stream; a temporary file that stands in for
 * a stream is kept in forwarded_ with the index of its entry. commit passes those temporaries on,
 * finishes all files, sorts by turn, locks the directories and then places the outputs one by one.
 * If placing one fails, the files placed before it are taken back.
 */
#include "tools/quilmorph/stagedOutputs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include "binding/readFile.h"
#include "common/directoryLocks.h"
#include "common/errnoMessage.h"
#include "common/filePath.h"
#include "common/stagedName.h"
#include "common/unlinkDetached.h"

namespace {

// The staged name must end in kStagedSuffix. Only that ending changes, so the backup lies in the
// staged file's directory.
std::string backupName(const std::string& staged) {
  return staged.substr(0, staged.size() - quil::common::kStagedSuffix.size()) +
         std::string(quil::common::kBackupSuffix);
}

// Holds SIGINT and SIGTERM back on this thread while it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  // Puts the earlier mask back instead of unblocking both signals, so one the caller had blocked
  // stays blocked. A signal that arrived meanwhile is pending and is delivered now.
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

// A file the commit put in place, and how to take it back.
struct StagedOutputs::Committed {
  std::string target;
  std::string backup;  // empty when the target did not exist or could not be kept
  // With an empty backup, this tells a file the run created, which undo removes, from one it
  // replaced without a backup, which undo cannot bring back.
  bool existed = false;
};

// open sets exactly one of file and stream, so when file is null stream is not.
bool StagedOutputs::Output::write(std::string_view piece, std::string& error) {
  return file ? file->write(piece, error) : stream->write(piece, error);
}

// The pointer returned points into outputs_ and is good only until the next open or drop. A failed
// open adds no entry.
StagedOutputs::Output* StagedOutputs::open(const std::string& path, std::string& error, Turn turn, bool filling) {
  for (Output& kept : outputs_) {
    if (filling && kept.reserved && kept.destination() == path) {
      kept.reserved = false;
      // The turn given with the content replaces the one set by reserve; the position in outputs_
      // stays.
      kept.turn = turn;
      return &kept;
    }
  }
  Output output{nullptr, nullptr, turn};
  if (quil::common::namesStream(path)) {
    output.stream = std::make_unique<quil::common::HeldStream>();
    if (!output.stream->open(path, error)) return nullptr;
  } else {
    output.file = std::make_unique<quil::common::StagedFile>();
    if (!output.file->open(path, error)) return nullptr;
  }
  outputs_.push_back(std::move(output));
  return &outputs_.back();
}

void StagedOutputs::drop(const Output* output) {
  // Worked out before the erase moves the elements. After dropping entry 1, a forwarded index of 3
  // becomes 2, while 0 stays.
  const auto at = static_cast<std::size_t>(output - outputs_.data());
  outputs_.erase(outputs_.begin() + static_cast<std::ptrdiff_t>(at));
  // A reserved place may lie before outputs that writers fill.
  for (Forwarded& f : forwarded_) f.output -= f.output > at ? 1 : 0;
}

bool StagedOutputs::reserve(const std::string& path, std::string& error) {
  for (const Output& output : outputs_) {
    if (output.destination() == path) return true;
  }
  Output* output = open(path, error, Turn::inOrder);
  if (output != nullptr) output->reserved = true;
  return output != nullptr;
}

bool StagedOutputs::stage(const std::string& path, std::string_view content, std::string& error, Turn turn) {
  Output* output = open(path, error, turn, true);
  if (output == nullptr) return false;
  if (output->write(content, error)) return true;
  drop(output);
  return false;
}

bool StagedOutputs::stageStream(const std::string& path,
                                const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                                std::string& error, Turn turn) {
  Output* output = open(path, error, turn, true);
  if (output == nullptr) return false;
  std::string writeError;
  bool written = true;
  // written keeps the result of the latest piece only, so produce must stop as soon as a write
  // returns false. What produce itself returns is not used.
  produce([&](std::string_view piece) { return written = output->write(piece, writeError); });
  if (written) return true;
  error = writeError;
  drop(output);
  return false;
}

StagedOutputs::~StagedOutputs() {
  // forwardAll empties this list when it succeeds, so these are temporaries whose content was not
  // all handed on. The slot is released after the unlink, so the name stays registered until the
  // file is gone.
  for (const Forwarded& f : forwarded_) {
    ::unlink(f.temporary.c_str());
    quil::common::StagedRegistry::release(f.slot);
  }
}

// A temporary file for a writer of the stream output number `output`, its content handed on at commit.
bool StagedOutputs::forwardTo(std::size_t output, std::string& path, std::string& error) {
  const char* dir = std::getenv("TMPDIR");
  // TMPDIR counts only as an absolute path; unset, empty or relative, it gives way to /tmp.
  std::string pattern = std::string(dir != nullptr && *dir == '/' ? dir : "/tmp") + "/quilmorph-forward.XXXXXX";
  // mkostemp creates the file and writes its real name over the X's in pattern, which is why
  // pattern is used as the path from here on.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = outputs_[output].destination() + ": cannot create a temporary file: " + quil::common::errnoMessage(errno);
    return false;
  }
  ::close(fd);
  // An index is stored and not a pointer, because outputs_ may move its elements when it grows.
  forwarded_.push_back({output, pattern, quil::common::StagedRegistry::add(pattern)});
  path = pattern;
  return true;
}

bool StagedOutputs::stageForWriter(const std::string& path, std::string& writerPath, std::string& error, Turn turn) {
  Output* output = open(path, error, turn);
  if (output == nullptr) return false;
  if (output->file) {
    // Finished now, empty: the writer's own staged file takes its mode when it replaces it.
    std::string reason;
    if (!output->file->finish(reason, sync_)) {
      error = "cannot write " + reason;
      // open was called without filling, so the new entry is the last one and no forwarded index
      // refers to it.
      outputs_.pop_back();
      return false;
    }
    writerPath = output->file->stagedPath();
    return true;
  }
  if (forwardTo(static_cast<std::size_t>(output - outputs_.data()), writerPath, error)) return true;
  drop(output);
  return false;
}

// Hands what writers put into temporary files on to the streams they were meant for.
bool StagedOutputs::forwardAll(std::string& error) {
  for (const Forwarded& f : forwarded_) {
    std::string bytes;
    if (!quil::io::readFile(f.temporary, bytes, error)) return false;
    if (!outputs_[f.output].write(bytes, error)) return false;
    ::unlink(f.temporary.c_str());
    quil::common::StagedRegistry::release(f.slot);
  }
  forwarded_.clear();
  return true;
}

std::string StagedOutputs::stageForWorker(const std::string& path, std::string& error) {
  Output* output = open(path, error, Turn::inOrder);
  if (output == nullptr) return std::string();
  // Unlike in stageForWriter, the file is not finished here; finishAll does that at commit, once
  // the worker's content is in it.
  if (output->file) return output->file->stagedPath();
  std::string temporary;
  if (forwardTo(static_cast<std::size_t>(output - outputs_.data()), temporary, error)) return temporary;
  drop(output);
  return std::string();
}

// Destinations are compared as text, so the same spelling must be used as when staging. A stream
// gives an empty string.
std::string StagedOutputs::stagedPathOf(const std::string& destination) const {
  for (const Output& output : outputs_) {
    if (output.file && output.file->destination() == destination) return output.file->stagedPath();
  }
  return std::string();
}

// Runs before the first rename, so a write or sync error found here leaves every target file as it
// was.
bool StagedOutputs::finishAll(std::vector<Output>& outputs, std::string& error) const {
  for (Output& output : outputs) {
    std::string reason;
    if (output.file && !output.file->finish(reason, sync_)) {
      error = "cannot write " + reason;
      return false;
    }
  }
  return true;
}

// Puts one output in place; on failure, takes back every output committed before it.
bool StagedOutputs::commitOne(Output& output, std::vector<Committed>& committed, std::string& error) {
  std::string reason;
  Committed done;
  if (output.stream) {
    // A delivered stream gets no entry in committed: the undo below deals with files only.
    if (output.stream->deliver(reason)) return true;
    error = "cannot write " + output.stream->destination() + ": " + reason;
  } else {
    quil::common::StagedFile& file = *output.file;
    done.target = file.target();
    struct stat info {};
    done.existed = ::lstat(done.target.c_str(), &info) == 0;
    // A second name for the file being replaced, so that a later failure can put it back.
    if (done.existed && ::link(done.target.c_str(), backupName(file.stagedPath()).c_str()) == 0)
      done.backup = backupName(file.stagedPath());
    if (rename_(file.stagedPath().c_str(), done.target.c_str()) == 0) {
      file.forget();
      committed.push_back(std::move(done));
      return true;
    }
    error = "cannot write " + file.destination() + ": " + quil::common::errnoMessage(errno);
    // The failed rename left the target alone, so the backup is just a spare name for it.
    if (!done.backup.empty()) ::unlink(done.backup.c_str());
  }
  std::string lost;
  // Undone newest first. If a replaced an old file, b was new and c fails, b is unlinked and then
  // a's backup is renamed over a. A replaced file without a backup goes into lost.
  for (auto undo = committed.rbegin(); undo != committed.rend(); ++undo) {
    const bool restored = undo->backup.empty() ? !undo->existed && ::unlink(undo->target.c_str()) == 0
                                               : ::rename(undo->backup.c_str(), undo->target.c_str()) == 0;
    if (!restored) lost += (lost.empty() ? "" : ", ") + undo->target;
  }
  error += lost.empty() ? "; nothing was written" : "; could not restore " + lost;
  return false;
}

bool StagedOutputs::commit(std::string& error) {
  // Must come before outputs_ is moved out and sorted, because forwarded_ finds its streams by
  // index.
  if (!forwardAll(error)) return false;
  // From here on the object holds no outputs, whether commit succeeds or fails, so a failed commit
  // cannot be tried again with them.
  std::vector<Output> outputs = std::move(outputs_);
  outputs_.clear();
  if (!finishAll(outputs, error)) return false;
  // Stable, so staging order is kept within a turn: OUT 1, binding (last), OUT 2 becomes OUT 1,
  // OUT 2, binding.
  std::stable_sort(outputs.begin(), outputs.end(),
                   [](const Output& a, const Output& b) { return a.turn == Turn::inOrder && b.turn == Turn::last; });
  std::vector<std::string> directories;
  for (const Output& output : outputs) {
    if (output.file) directories.push_back(quil::common::directoryOf(output.file->target()));
  }
  // Taken before the signals are held: a run waiting for another can still be interrupted.
  quil::common::DirectoryLocks locks;
  if (!locks.lock(directories, onWait_, error)) {
    error = "cannot write: " + error;
    return false;
  }
  const SignalsHeld held;
  std::vector<Committed> committed;
  for (Output& output : outputs) {
    if (!commitOne(output, committed, error)) return false;
  }
  std::vector<std::string> backups;
  // Backups go only once every output is in place, since until then a failure may still need them.
  for (const Committed& done : committed) {
    if (!done.backup.empty()) backups.push_back(done.backup);
  }
  // The replaced files' space is freed beside whatever follows the run.
  quil::common::unlinkFreeingDetached(backups);
  std::set<std::string> synced;
  for (const Committed& done : committed) {
    // A rename is sure to outlast a crash only once its directory is synced. insert reports true
    // the first time only, so three files in one directory cost one sync.
    if (synced.insert(quil::common::directoryOf(done.target)).second)
      quil::common::syncDirectory(quil::common::directoryOf(done.target));
  }
  return true;
}
