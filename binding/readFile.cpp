#include "binding/readFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "binding/runPieces.h"
#include "binding/textPieces.h"
#include "common/errnoMessage.h"

namespace quil::io {

namespace {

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

// Reads the first `size` bytes of a regular file in pieces, one thread each: copying out of the page cache
// and faulting in the buffer run on every core. Returns how many bytes from the start were read without a
// gap (fewer where the file shrank); the caller reads on from there to the end as for any file.
std::size_t readInPieces(int fd, char* data, std::size_t size, int& failure) {
  const std::size_t count = pieceCount(size, 0);
  std::vector<std::size_t> got(count, 0);
  std::vector<int> errors(count, 0);
  runPieces(count, [&](std::size_t k) {
    const std::size_t begin = size / count * k;
    const std::size_t end = k + 1 == count ? size : size / count * (k + 1);
    while (begin + got[k] < end) {
      const ssize_t n = ::pread(fd, data + begin + got[k], end - begin - got[k], static_cast<off_t>(begin + got[k]));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) errors[k] = errno;
      if (n <= 0) break;
      got[k] += static_cast<std::size_t>(n);
    }
  });
  std::size_t read = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (errors[k] != 0) failure = errors[k];
    read += got[k];
    if (errors[k] != 0 || read < (k + 1 == count ? size : size / count * (k + 1))) break;
  }
  return read;
}

template <class Buffer>
bool readInto(const std::string& path, Buffer& data, std::string& error, std::uint64_t limit) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && refusedKind(path, info, error)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot open: " + quil::common::errnoMessage(errno);
    return false;
  }
  if (::fstat(fd, &info) != 0) {
    error = path + ": cannot stat: " + quil::common::errnoMessage(errno);
    ::close(fd);
    return false;
  }
  if (refusedKind(path, info, error)) {
    ::close(fd);
    return false;
  }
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
  if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) < room) {
    int failure = 0;
    used = readInPieces(fd, data.data(), static_cast<std::size_t>(info.st_size), failure);
    if (failure == 0 && ::lseek(fd, static_cast<off_t>(used), SEEK_SET) < 0) failure = errno;
    if (failure != 0) {
      error = path + ": cannot read: " + quil::common::errnoMessage(failure);
      ::close(fd);
      return false;
    }
  }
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
      error = path + ": cannot read: " + quil::common::errnoMessage(errno);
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

bool readFile(const std::string& path, std::string& out, std::string& error, std::uint64_t maxBytes) {
  std::string data;
  if (!readInto(path, data, error, maxBytes)) return false;
  out = std::move(data);
  return true;
}

bool readFile(const std::string& path, FileText& out, std::string& error, std::uint64_t maxBytes) {
  // Reads into out's own buffer: on failure its text is gone either way.
  out.setSize(0);
  return readInto(path, out, error, maxBytes);
}

}  // namespace quil::io
