/*
 * Holds output in a temporary file and copies it to its stream in one go at the end. open creates
 * the file, write appends at its current offset, and deliver rewinds that offset before it copies.
 * All three share one descriptor, so the writes have to come before the delivery.
 */
#include "common/heldStream.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errnoMessage.h"

namespace quil::common {

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// An unnamed file; where O_TMPFILE is not supported, a named one removed at once.
int unnamedFile(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Errors that can mean the flag is not supported lead on to the named file; others, such as a
  // missing directory, return with errno set for open to report.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string pattern = directory + "/quilmorph-stream.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.data());
  return named;
}

}  // namespace

bool namesStream(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a device counts as a stream; a path that does not exist does
  // not.
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

HeldStream::~HeldStream() {
  if (fd_ >= 0) ::close(fd_);
}

bool HeldStream::open(const std::string& destination, std::string& error) {
  destination_ = destination;
  const char* const tmp = std::getenv("TMPDIR");
  const std::string directory = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  fd_ = unnamedFile(directory);
  if (fd_ >= 0) return true;
  error = destination + ": cannot hold its content in " + directory + ": " + errnoMessage(errno);
  return false;
}

bool HeldStream::write(std::string_view chunk, std::string& error) {
  if (fd_ >= 0 && writeAll(fd_, chunk)) return true;
  error = destination_ + ": cannot write: " + errnoMessage(fd_ < 0 ? EBADF : errno);
  return false;
}

bool HeldStream::deliver(std::string& error) {
  const int out = ::open(destination_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (out < 0) {
    error = errnoMessage(errno);
    return false;
  }
  bool ok = ::lseek(fd_, 0, SEEK_SET) == 0;
  std::vector<char> buffer(1 << 16);
  while (ok) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Zero bytes read is the end of the held content and the one way the loop ends well.
      ok = got == 0;
      break;
    }
    ok = writeAll(out, {buffer.data(), static_cast<std::size_t>(got)});
  }
  if (!ok) error = errnoMessage(errno);
  // A close failure is reported only when nothing failed before it, so the first reason is kept.
  if (::close(out) != 0 && ok) {
    ok = false;
    error = errnoMessage(errno);
  }
  return ok;
}

}  // namespace quil::common
