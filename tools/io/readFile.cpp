#include "io/readFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/errnoMessage.h"

namespace quil::io {

namespace {

// How the two kinds of buffer grow: a string fills what it adds, a FileText does not.
// Both keep the first `used` bytes.
void growTo(std::string& data, std::size_t, std::size_t size) { data.resize(size); }
void growTo(FileText& data, std::size_t used, std::size_t size)
{
  data.setSize(used);
  data.reserve(size);
}
std::size_t roomOf(const std::string& data) { return data.size(); }
std::size_t roomOf(const FileText& data) { return data.capacity(); }
void keep(std::string& data, std::size_t used) { data.resize(used); }
void keep(FileText& data, std::size_t used) { data.setSize(used); }

template <class Buffer>
bool readInto(const std::string& path, Buffer& data, std::string& error)
{
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot open: " + errnoMessage(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = path + ": cannot stat: " + errnoMessage(errno);
    ::close(fd);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    error = path + ": is a directory";
    ::close(fd);
    return false;
  }

  // A regular file is read into a buffer of its size (one more byte to see the end); pipes and files
  // whose size reads as 0 (under /proc) grow the buffer as they go.
  std::size_t used = 0;
  const std::size_t first = S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1
                                                                      : std::size_t{1} << 16;
  if (roomOf(data) < first) growTo(data, 0, first);
  std::size_t room = roomOf(data);
  for (;;) {
    if (used == room) {
      growTo(data, used, room * 2);
      room = roomOf(data);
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

bool readFile(const std::string& path, std::string& out, std::string& error)
{
  std::string data;
  if (!readInto(path, data, error)) return false;
  out = std::move(data);
  return true;
}

bool readFile(const std::string& path, FileText& out, std::string& error)
{
  // Reads into out's own buffer: on failure its text is gone either way.
  out.setSize(0);
  return readInto(path, out, error);
}

}  // namespace quil::io
