/*
 * Splits a path at its last slash, and resolves a chain of symbolic links one hop at a time, using
 * the directory part to place relative targets.
 */
#include "common/filePath.h"

#include <cerrno>
#include <climits>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "common/errnoMessage.h"

namespace quil::common {

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool followLinks(const std::string& path, std::string& out, std::string& error) {
  // The system follows at most 40 links in one lookup; a longer chain is a loop.
  constexpr int kLongestChain = 40;
  std::string current = path;
  for (int hop = 0; hop <= kLongestChain; ++hop) {
    struct stat info {};
    // A failed lstat ends the walk with success as well, so a dangling link resolves to the
    // missing file it names.
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      out = current;
      return true;
    }
    // The spare byte tells a whole target from a cut one: a target that fills the buffer is
    // refused below.
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
      error =
          path + ": cannot read the symbolic link " + current + ": " + errnoMessage(length < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    std::string next(target.data(), static_cast<std::size_t>(length));
    // A relative target counts from the link's own directory: /a/link to b/c gives /a/b/c.
    current = next.starts_with('/') ? next : directoryOf(current) + next;
  }
  error = path + ": " + errnoMessage(ELOOP);
  return false;
}

}  // namespace quil::common
