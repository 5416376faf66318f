#include "binding/readFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "binding/errnoMessage.h"

namespace quil::io {

namespace {

std::atomic<std::uint64_t> gMaxInputSize{kDefaultMaxInputSize};

// Devices are refused by their type before they are opened: opening one can block or act (a tape
// rewinds), and reading one may never end.
bool refusedKind(const std::string& path, const struct stat& info, std::string& error) {
  if (S_ISDIR(info.st_mode)) {
    error = path + ": is a directory";
    return true;
  }
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    error = path + ": is a device, not a file";
    return true;
  }
  return false;
}

std::string tooLarge(const std::string& path, std::uint64_t limit) {
  return path + ": file too large (more than " + std::to_string(limit) + " bytes; see --max-input-size)";
}

// How the two kinds of buffer grow: a string fills what it adds, a FileText does not.
// Both keep the first `used` bytes.
void growTo(std::string& data, std::size_t, std::size_t size) { data.resize(size); }
void growTo(FileText& data, std::size_t used, std::size_t size) {
  data.setSize(used);
  data.reserve(size);
}
std::size_t roomOf(const std::string& data) { return data.size(); }
std::size_t roomOf(const FileText& data) { return data.capacity(); }
void keep(std::string& data, std::size_t used) { data.resize(used); }
void keep(FileText& data, std::size_t used) { data.setSize(used); }

template <class Buffer>
bool readInto(const std::string& path, Buffer& data, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && refusedKind(path, info, error)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot open: " + errnoMessage(errno);
    return false;
  }
  if (::fstat(fd, &info) != 0) {
    error = path + ": cannot stat: " + errnoMessage(errno);
    ::close(fd);
    return false;
  }
  if (refusedKind(path, info, error)) {
    ::close(fd);
    return false;
  }
  const std::uint64_t limit = gMaxInputSize.load(std::memory_order_relaxed);
  if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > limit) {
    error = tooLarge(path, limit);
    ::close(fd);
    return false;
  }
  // The buffer never holds more than one byte past the limit: that byte tells the file is too large.
  const std::uint64_t most = std::min<std::uint64_t>(limit, SIZE_MAX - 1) + 1;

  // A regular file is read into a buffer of its size (one more byte to see the end); pipes and files
  // whose size reads as 0 (under /proc) grow the buffer as they go.
  std::size_t used = 0;
  const std::size_t first = static_cast<std::size_t>(std::min<std::uint64_t>(
      S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) + 1 : std::uint64_t{1} << 16,
      most));
  if (roomOf(data) < first) growTo(data, 0, first);
  // A reused buffer may be larger than the limit allows.
  const auto roomUpTo = [&] { return static_cast<std::size_t>(std::min<std::uint64_t>(roomOf(data), most)); };
  std::size_t room = roomUpTo();
  for (;;) {
    if (used == room) {
      if (used >= most) {
        error = tooLarge(path, limit);
        ::close(fd);
        return false;
      }
      growTo(data, used, static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{room} * 2, most)));
      room = roomUpTo();
    }
    const ssize_t got = ::read(fd, data.data() + used, room - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = path + ": cannot read: " + errnoMessage(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  ::close(fd);
  keep(data, used);
  return true;
}

}  // namespace

void setMaxInputSize(std::uint64_t bytes) { gMaxInputSize.store(bytes, std::memory_order_relaxed); }

std::uint64_t maxInputSize() { return gMaxInputSize.load(std::memory_order_relaxed); }

bool readFile(const std::string& path, std::string& out, std::string& error) {
  std::string data;
  if (!readInto(path, data, error)) return false;
  out = std::move(data);
  return true;
}

bool readFile(const std::string& path, FileText& out, std::string& error) {
  // Reads into out's own buffer: on failure its text is gone either way.
  out.setSize(0);
  return readInto(path, out, error);
}

}  // namespace quil::io
