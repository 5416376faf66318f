#pragma once

#include <string>
#include <string_view>

#include <unistd.h>

#include "common/stagedRegistry.h"

namespace quil::common {

/// One file written in full under a staged name beside its destination and then renamed over it, so
/// that readers see the old file or the new one, never a part.
///
/// The staged name is unique to the process (see stagedName.h). The first file opened in a directory
/// removes the leftovers that earlier processes of this host, no longer running, left there. A destination
/// that is a symbolic link is written through: the link's final target is replaced. An existing
/// destination's permission bits are kept; a new file gets 0666 less the umask.
///
/// Use: open, write any number of chunks, then commit; or finish, rename it yourself and call
/// forget. Whatever is neither committed nor forgotten is removed by abandon or the destructor.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  /// Creates the staged file.
  /// @param[in]  destination  the file to replace in the end; need not exist
  /// @param[out] error        "<destination>: <reason>" on failure
  bool open(const std::string& destination, std::string& error);

  /// Appends bytes to the staged file.
  bool write(std::string_view chunk, std::string& error);

  /// Syncs the content once, gives the file its mode and closes it: ready to be renamed.
  /// @param[in] sync  the call that syncs the content; tests pass one that fails
  bool finish(std::string& error, int (*sync)(int fd) = &::fsync);

  /// Finishes if needed and renames the staged file over the destination.
  bool commit(std::string& error);

  /// The staged file has been renamed away by the caller: nothing is left to remove.
  void forget();

  /// Removes the staged file; nothing happens to the destination.
  void abandon();

  /// Whether a staged file is held (opened and neither committed, forgotten nor abandoned).
  bool held() const { return !staged_.empty(); }
  /// The destination as given to open.
  const std::string& destination() const { return destination_; }
  /// The file the rename replaces: the destination with its symbolic links followed.
  const std::string& target() const { return target_; }
  /// The staged file's path.
  const std::string& stagedPath() const { return staged_; }

 private:
  bool failWith(const char* what, int code, std::string& error);

  std::string destination_;
  std::string target_;
  std::string staged_;
  int fd_ = -1;
  StagedRegistry::Slot* slot_ = nullptr;
};

/// Syncs a directory, which makes renames in it durable; some file systems refuse, which is harmless.
/// @param[in] directory  a directory part as directoryOf gives it ("" for the current directory)
void syncDirectory(const std::string& directory);

}  // namespace quil::common
