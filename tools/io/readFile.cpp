#include "io/readFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/errnoMessage.h"

namespace quil::io {

bool readFile(const std::string& path, std::string& out, std::string& error)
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

  // A regular file is read into a buffer of its size; pipes and the like grow the buffer as they go.
  std::string data;
  std::size_t used = 0;
  data.resize(S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1
                                                          : std::size_t{1} << 16);
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    const ssize_t got = ::read(fd, data.data() + used, data.size() - used);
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
  data.resize(used);
  out = std::move(data);
  return true;
}

}  // namespace quil::io
