#include "stagedOutputs.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <utility>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/stagedName.h"
#include "fileIdentity.h"

namespace {

std::string errnoText(int code) { return std::generic_category().message(code); }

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
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

quil::common::StagedFile* StagedOutputs::open(const std::string& path, std::string& error, Turn turn) {
  auto file = std::make_unique<quil::common::StagedFile>();
  if (!file->open(path, error)) return nullptr;
  outputs_.push_back({std::move(file), turn});
  return outputs_.back().file.get();
}

bool StagedOutputs::stage(const std::string& path, std::string_view content, std::string& error, Turn turn) {
  quil::common::StagedFile* file = open(path, error, turn);
  if (file == nullptr) return false;
  if (file->write(content, error)) return true;
  outputs_.pop_back();
  return false;
}

bool StagedOutputs::stageStream(const std::string& path,
                                const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                                std::string& error, Turn turn) {
  quil::common::StagedFile* file = open(path, error, turn);
  if (file == nullptr) return false;
  std::string writeError;
  bool written = true;
  produce([&](std::string_view piece) { return written = file->write(piece, writeError); });
  if (written) return true;
  error = writeError;
  outputs_.pop_back();
  return false;
}

// What can be known before the first rename: each destination is not a directory, its directory
// takes new entries, and no two outputs are one file.
bool StagedOutputs::checkDestinations(std::string& error) const {
  std::set<std::string> seen;
  for (const Output& output : outputs_) {
    const std::string& target = output.file->target();
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      error = "cannot write " + output.file->destination() + ": " + errnoText(EISDIR);
      return false;
    }
    const std::string directory = quil::common::directoryOf(target);
    if (::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) != 0) {
      error = "cannot write " + output.file->destination() + ": " + errnoText(errno);
      return false;
    }
    if (!seen.insert(fileIdentity(target)).second) {
      error = "cannot write " + output.file->destination() + ": another output of this run names the same file";
      return false;
    }
  }
  return true;
}

bool StagedOutputs::commit(std::string& error) {
  for (Output& output : outputs_) {
    std::string reason;
    if (!output.file->finish(reason)) {
      error = "cannot write " + reason;
      outputs_.clear();
      return false;
    }
  }
  if (!checkDestinations(error)) {
    outputs_.clear();
    return false;
  }
  std::stable_sort(outputs_.begin(), outputs_.end(),
                   [](const Output& a, const Output& b) { return a.turn == Turn::inOrder && b.turn == Turn::last; });

  const SignalsHeld held;
  struct Committed {
    std::string target;
    std::string backup;  // empty when the target did not exist or could not be kept
    bool existed;
  };
  std::vector<Committed> committed;
  for (Output& output : outputs_) {
    quil::common::StagedFile& file = *output.file;
    Committed done{file.target(), std::string(), false};
    struct stat info {};
    done.existed = ::lstat(done.target.c_str(), &info) == 0;
    // A second name for the file being replaced, so that a later failure can put it back.
    if (done.existed && ::link(done.target.c_str(), backupName(file.stagedPath()).c_str()) == 0)
      done.backup = backupName(file.stagedPath());
    if (rename_(file.stagedPath().c_str(), done.target.c_str()) == 0) {
      file.forget();
      committed.push_back(std::move(done));
      continue;
    }
    error = "cannot write " + file.destination() + ": " + errnoText(errno);
    if (!done.backup.empty()) ::unlink(done.backup.c_str());
    std::string lost;
    for (auto undo = committed.rbegin(); undo != committed.rend(); ++undo) {
      const bool restored = undo->backup.empty() ? !undo->existed && ::unlink(undo->target.c_str()) == 0
                                                 : ::rename(undo->backup.c_str(), undo->target.c_str()) == 0;
      if (!restored) lost += (lost.empty() ? "" : ", ") + undo->target;
    }
    error += lost.empty() ? "; nothing was written" : "; could not restore " + lost;
    outputs_.clear();
    return false;
  }
  std::set<std::string> directories;
  for (const Committed& done : committed) {
    if (!done.backup.empty()) ::unlink(done.backup.c_str());
    directories.insert(quil::common::directoryOf(done.target));
  }
  for (const std::string& directory : directories) quil::common::syncDirectory(directory);
  outputs_.clear();
  return true;
}
