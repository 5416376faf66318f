#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quil::common {

/// Exclusive advisory locks (flock) on directories, so that runs that replace files in the same
/// directories replace them one run after the other. The locks are taken in one fixed order (by device
/// and inode), so that two runs never wait for each other. No lock file is made: the lock is on the
/// directory itself, and it ends with this object or with the process, however it ends.
class DirectoryLocks {
 public:
  DirectoryLocks() = default;
  ~DirectoryLocks() { unlock(); }
  DirectoryLocks(const DirectoryLocks&) = delete;
  DirectoryLocks& operator=(const DirectoryLocks&) = delete;

  /// Locks every directory, waiting for each as long as another process holds it.
  /// @param[in]  directories  directory parts as directoryOf gives them ("" for the current directory);
  ///                          one directory may be named more than once
  /// @param[in]  onWait       called once, before the first wait, with the directory waited for
  /// @param[out] error        "<directory>: <reason>" when a directory cannot be opened or locked
  /// @return true when every lock is held; on failure none is
  bool lock(const std::vector<std::string>& directories, const std::function<void(const std::string&)>& onWait,
            std::string& error);

  /// Releases every lock held.
  void unlock();

 private:
  std::vector<int> held_;
};

}  // namespace quil::common
