#include "common/unlinkDetached.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quil::common {

namespace {

// A fork copies the caller's page tables: for every 40 MB it holds, about what freeing one large file takes.
constexpr std::size_t kResidentAFile = std::size_t{40} << 20;

std::size_t residentBytes() {
  unsigned long total = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "re")) {
    if (std::fscanf(f, "%lu %lu", &total, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// In the detached process: every descriptor but those kept goes first, so that no pipe, lock or terminal of
// the caller's is held while the files are freed; then it waits until every other process has let go of
// the files, so that its own closing is the last and frees them. Only async-signal-safe calls: the caller
// may run threads.
[[noreturn]] void freeKeptThenExit(const int* kept, std::size_t count, int othersGone) {
  unsigned next = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const unsigned fd = static_cast<unsigned>(kept[k]);
    if (fd > next) ::close_range(next, fd - 1, 0);
    next = fd + 1;
  }
  ::close_range(next, ~0u, 0);
  char byte;
  while (::read(othersGone, &byte, 1) < 0 && errno == EINTR) {
  }
  for (std::size_t k = 0; k < count; ++k) ::close(kept[k]);
  ::_exit(0);
}

}  // namespace

void unlinkFreeingDetached(const std::vector<std::string>& paths) {
  if (paths.size() * kResidentAFile <= residentBytes()) {
    for (const std::string& path : paths) ::unlink(path.c_str());
    return;
  }
  std::vector<int> kept;
  kept.reserve(paths.size() + 1);
  for (const std::string& path : paths) {
    // Opened before the name goes, so that the unlink frees nothing: the descriptor still refers to the file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    ::unlink(path.c_str());
    if (fd >= 0) kept.push_back(fd);
  }
  // Read by the detached process until every other holder of its writing end, this process and the middle
  // one, is done with the files.
  int othersGone[2] = {-1, -1};
  pid_t middle = -1;
  if (!kept.empty() && ::pipe2(othersGone, O_CLOEXEC) == 0) {
    kept.push_back(othersGone[0]);
    std::sort(kept.begin(), kept.end());
    // Two forks: the middle process ends at once, so that the freeing one is nobody's child to wait for.
    middle = ::fork();
    if (middle == 0) {
      if (::fork() == 0) freeKeptThenExit(kept.data(), kept.size(), othersGone[0]);
      ::_exit(0);
    }
  }
  // Without a detached process, these are the last references, and closing them frees the files here.
  for (const int fd : kept) ::close(fd);
  if (othersGone[1] >= 0) ::close(othersGone[1]);
  if (middle > 0) {
    int status = 0;
    ::waitpid(middle, &status, 0);
  }
}

}  // namespace quil::common
