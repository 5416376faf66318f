/*
 * Writes new content under a temporary name beside the destination and renames it into place once
 * it is complete. open resolves links, clears old leftovers, creates the file and registers it for
 * removal on a signal; write appends, finish sets the mode, syncs and closes, and commit renames
 * and syncs the directory. Failures in those later steps go through failWith, which also removes
 * the staged file. An open fd_ means content can still be appended, while a non-empty staged_
 * means a file still has to be renamed or removed.
 */
#include "common/stagedFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <system_error>
#include <mutex>
#include <set>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errnoMessage.h"
#include "common/filePath.h"
#include "common/stagedName.h"

namespace quil::common {

namespace {

// Reading the mask from /proc leaves it untouched; setting and restoring it would race with other threads.
mode_t currentUmask() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    std::string status;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0 || status.size() > (1u << 20)) break;
      status.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // The leading newline makes the key match at the start of a line only.
    constexpr std::string_view kKey = "\nUmask:";
    if (const std::size_t at = status.find(kKey); at != std::string::npos) {
      std::size_t pos = at + kKey.size();
      while (pos < status.size() && (status[pos] == ' ' || status[pos] == '\t')) ++pos;
      unsigned mask = 0;
      const char* const first = status.data() + pos;
      const char* const last = status.data() + status.size();
      const auto [end, ec] = std::from_chars(first, last, mask, 8);
      // The value is octal: 0022 is read as 18, with which finish turns 0666 into 0644.
      if (ec == std::errc() && end != first && (end == last || *end == '\n')) return static_cast<mode_t>(mask);
    }
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// A leftover names this host and a process that has ended; a live process's file is never touched.
// Each directory is looked through once per process, so that writing many files into one directory
// (the frames of a sequence) reads it once, not once per file.
void removeDeadLeftovers(const std::string& directory) {
  static std::mutex lock;
  static std::set<std::string> cleaned;
  std::vector<char> resolved(PATH_MAX + 1);
  const char* const where = directory.empty() ? "." : directory.c_str();
  // Resolved, so that two spellings of one directory share a key.
  const std::string key = ::realpath(where, resolved.data()) != nullptr ? resolved.data() : where;
  {
    const std::lock_guard<std::mutex> held(lock);
    if (!cleaned.insert(key).second) return;
  }
  DIR* const entries = ::opendir(where);
  if (entries == nullptr) return;
  const std::string host = stagedHostName();
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(entries)) {
    const pid_t writer = stagedNameProcessOfHost(entry->d_name, host);
    if (writer <= 0 || writer == self) continue;
    // Signal 0 only tests for the process. Any answer but ESRCH keeps the file: EPERM, for one,
    // means a live process of another user.
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(entries), entry->d_name, 0);
  }
  ::closedir(entries);
}

std::string absolute(const std::string& path) {
  if (path.starts_with('/')) return path;
  std::vector<char> cwd(PATH_MAX);
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return std::string();
  return std::string(cwd.data()) + "/" + path;
}

}  // namespace

StagedFile::~StagedFile() { abandon(); }

// The error number comes as an argument and the text is built first, because the close and unlink
// in abandon may change errno.
bool StagedFile::failWith(const char* what, int code, std::string& error) {
  error = destination_ + ": " + what + ": " + errnoMessage(code);
  abandon();
  return false;
}

bool StagedFile::open(const std::string& destination, std::string& error) {
  abandon();
  destination_ = destination;
  if (nameOf(destination).empty()) {
    error = destination + ": names a directory, not a file";
    return false;
  }
  if (!followLinks(destination, target_, error)) return false;
  const std::string directory = directoryOf(target_);
  const std::string prefix = stagedPrefix(nameOf(target_), stagedHostName());
  removeDeadLeftovers(directory);

  const std::string pattern = directory + prefix + std::to_string(::getpid()) + ".XXXXXX" + std::string(kStagedSuffix);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemps(name.data(), static_cast<int>(kStagedSuffix.size()), O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    error = destination + ": cannot create a staged file in " + (directory.empty() ? "." : directory) + ": " +
            errnoMessage(code);
    return false;
  }
  fd_ = fd;
  staged_ = name.data();
  // Registered by absolute path, so that removal on a signal still finds it after a change of
  // working directory. Without a slot the file is staged all the same.
  const std::string registered = absolute(staged_);
  if (!registered.empty()) slot_ = StagedRegistry::add(registered);
  return true;
}

bool StagedFile::write(std::string_view chunk, std::string& error) {
  if (fd_ < 0) return failWith("cannot write", EBADF, error);
  while (!chunk.empty()) {
    const ssize_t put = ::write(fd_, chunk.data(), chunk.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return failWith("cannot write", errno, error);
    }
    chunk.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

bool StagedFile::finish(std::string& error, int (*sync)(int fd)) {
  if (staged_.empty()) return failWith("cannot write", EBADF, error);
  // Already finished: the descriptor is closed but the name is kept, so a commit after finish does
  // not sync twice.
  if (fd_ < 0) return true;
  // mkstemp makes the file 0600; an existing file keeps its bits, a new one gets what a file written
  // in place would get.
  struct stat existing {};
  const mode_t mode = ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) ? (existing.st_mode & 0777)
                                                                                           : (0666 & ~currentUmask());
  // The mode is set before the sync, so that the sync covers it too.
  if (::fchmod(fd_, mode) != 0) return failWith("cannot set permissions", errno, error);
  if (sync(fd_) != 0) return failWith("cannot sync", errno, error);
  const int closed = ::close(fd_);
  // Cleared before the result is checked, so that abandon cannot close the same number again,
  // which another thread may have been given by then.
  fd_ = -1;
  if (closed != 0) return failWith("cannot close", errno, error);
  return true;
}

bool StagedFile::commit(std::string& error) {
  if (!finish(error)) return false;
  if (::rename(staged_.c_str(), target_.c_str()) != 0)
    return failWith("cannot rename the staged file over it", errno, error);
  // The staged name no longer exists, so it is dropped here; a failure of the directory sync that
  // follows does not undo the commit.
  forget();
  syncDirectory(directoryOf(target_));
  return true;
}

void StagedFile::forget() {
  StagedRegistry::release(slot_);
  slot_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  staged_.clear();
}

void StagedFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Unlinked while still registered, so that a signal between the two steps still finds the path
  // to remove.
  if (!staged_.empty()) ::unlink(staged_.c_str());
  StagedRegistry::release(slot_);
  slot_ = nullptr;
  staged_.clear();
}

void syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace quil::common
