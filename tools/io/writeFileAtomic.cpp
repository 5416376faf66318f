/*
 * Replaces a file by way of a temporary one, so that the path names either the old content or the
 * complete new one. The order matters: the content is written, synced and given its permissions
 * before the rename makes it visible under the final name. A failure up to and including the
 * rename closes and removes the temporary file and leaves the target untouched.
 */
#include "io/writeFileAtomic.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/errnoMessage.h"
#include "io/readFile.h"
#include "io/textScan.h"

namespace quil::io {

namespace {

// Reading the mask from /proc leaves it untouched; setting and restoring it would race with other threads.
mode_t currentUmask()
{
  // The leading newline of the key ties the match to the start of a line. A value of "0022" is
  // read as octal, and 0666 less that mask gives 0644.
  std::string status;
  std::string ignored;
  if (readFile("/proc/self/status", status, ignored)) {
    constexpr std::string_view kKey = "\nUmask:";
    if (const std::size_t at = status.find(kKey); at != std::string::npos) {
      std::size_t pos = at + kKey.size();
      const std::string_view value = nextToken(status, pos);
      unsigned mask = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), mask, 8);
      if (ec == std::errc() && end == value.data() + value.size() && !value.empty()) return static_cast<mode_t>(mask);
    }
  }
  // umask() reveals the old mask only by setting a new one, hence the second call to put it back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// write may take only part of the content: if 600 of 1000 bytes go out, the next round offers the
// remaining 400. An interrupted call is simply repeated.
bool writeAll(int fd, std::string_view content)
{
  while (!content.empty()) {
    const ssize_t put = ::write(fd, content.data(), content.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

bool writeFileAtomic(const std::string& path, std::string_view content, std::string& error)
{
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) {
    error = path + ": names a directory, not a file";
    return false;
  }

  // The temporary file sits in the target's directory because rename cannot cross file systems.
  // "out/a.obj" gives "out/.a.obj.XXXXXX", whose X's mkostemp overwrites in place, so it needs a
  // writable, terminated buffer.
  const std::string pattern = directory + "." + name + ".XXXXXX";
  std::vector<char> temporaryName(pattern.begin(), pattern.end());
  temporaryName.push_back('\0');
  int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    const std::string where = directory.empty() ? "." : directory;
    error = path + ": cannot create a temporary file in " + where + ": " + errnoMessage(code);
    return false;
  }
  const std::string temporary(temporaryName.data());

  const auto fail = [&](const char* what) {
    // Saved first, since close and unlink may change errno.
    const int code = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    error = path + ": " + what + ": " + errnoMessage(code);
    return false;
  };

  if (!writeAll(fd, content)) return fail("cannot write");
  if (::fsync(fd) != 0) return fail("cannot sync");
  // mkstemp makes the file 0600; a file written in place would get 0666 less the umask.
  if (::fchmod(fd, 0666 & ~currentUmask()) != 0) return fail("cannot set permissions");
  const int closed = ::close(fd);
  // Cleared before the check so that fail does not close the descriptor a second time; its number
  // may already belong to another thread's file.
  fd = -1;
  if (closed != 0) return fail("cannot close");
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot rename the temporary file over it");

  // Syncing the directory makes the rename itself durable; some file systems refuse, which is harmless.
  const std::string directoryToSync = directory.empty() ? "." : directory;
  const int directoryFd = ::open(directoryToSync.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd >= 0) {
    ::fsync(directoryFd);
    ::close(directoryFd);
  }
  return true;
}

}  // namespace quil::io
