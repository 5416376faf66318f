/*
 * Takes exclusive flock locks on a set of directories, all or none. Every directory is opened
 * first, then the locks are taken in device and inode order, so that processes locking overlapping
 * sets this way cannot each wait for the other. The descriptors kept in held_ are the locks.
 */
#include "common/directoryLocks.h"

#include <algorithm>
#include <cerrno>
#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errnoMessage.h"

namespace quil::common {

namespace {

struct Opened {
  dev_t device;
  ino_t inode;
  int fd;
  std::string name;
};

// On failure the descriptors opened so far stay in opened, for the caller to close.
bool openAll(const std::vector<std::string>& directories, std::vector<Opened>& opened, std::string& error) {
  for (const std::string& directory : directories) {
    const std::string name = directory.empty() ? "." : directory;
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and holding the
    // lock on.
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
      error = name + ": cannot lock: " + errnoMessage(errno);
      if (fd >= 0) ::close(fd);
      return false;
    }
    opened.push_back({info.st_dev, info.st_ino, fd, name});
  }
  return true;
}

// Waits for the lock; an interrupted wait is taken up again.
bool lockOne(const Opened& directory, bool& waited, const std::function<void(const std::string&)>& onWait) {
  // Tried without blocking first, so that onWait is called only when another holder is in the way,
  // and once per lock() at most.
  if (::flock(directory.fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return false;
  if (!waited && onWait) onWait(directory.name);
  waited = true;
  for (;;) {
    if (::flock(directory.fd, LOCK_EX) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

bool DirectoryLocks::lock(const std::vector<std::string>& directories,
                          const std::function<void(const std::string&)>& onWait, std::string& error) {
  unlock();
  std::vector<Opened> opened;
  const bool allOpened = openAll(directories, opened, error);
  std::sort(opened.begin(), opened.end(),
            [](const Opened& a, const Opened& b) { return std::tie(a.device, a.inode) < std::tie(b.device, b.inode); });
  bool waited = false;
  for (std::size_t k = 0; k < opened.size(); ++k) {
    // Sorting puts two paths to one directory side by side, such as "" and ".". Locking the second
    // descriptor would wait forever on the first, so it is closed instead.
    const bool same = k > 0 && opened[k].device == opened[k - 1].device && opened[k].inode == opened[k - 1].inode;
    if (allOpened && !same && !lockOne(opened[k], waited, onWait)) {
      error = opened[k].name + ": cannot lock: " + errnoMessage(errno);
      // Closes the one that failed and those not yet reached; unlock() releases the earlier ones.
      for (std::size_t rest = k; rest < opened.size(); ++rest) ::close(opened[rest].fd);
      unlock();
      return false;
    }
    if (allOpened && !same) {
      held_.push_back(opened[k].fd);
    } else {
      ::close(opened[k].fd);
    }
  }
  if (!allOpened) unlock();
  return allOpened;
}

void DirectoryLocks::unlock() {
  // Closing the only descriptor of the open directory releases its lock.
  for (const int fd : held_) ::close(fd);
  held_.clear();
}

}  // namespace quil::common
