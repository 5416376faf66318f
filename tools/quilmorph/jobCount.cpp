/*
 * Works out how many worker processes a run gets from its frames, the CPUs and the memory left.
 * availableMemory() takes the smallest answer of three probes, which return kUnknown when they
 * find no limit; as the largest 64-bit value, kUnknown drops out of that minimum by itself.
 * jobCount() gets the figure as an argument and divides it by one worker's need.
 */
#include "tools/quilmorph/jobCount.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();

std::uint64_t memAvailable() {
  std::ifstream in("/proc/meminfo");
  for (std::string key; in >> key;) {
    std::uint64_t kib = 0;
    in >> kib;
    if (key == "MemAvailable:") return kib * 1024;
    // Skips the unit after the number, so that the next read starts at a key.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return kUnknown;
}

// One number from a control group file; "max" or a missing file is no limit.
std::uint64_t cgroupNumber(const std::string& file) {
  std::ifstream in(file);
  std::string text;
  if (!(in >> text) || text == "max" || text.find_first_not_of("0123456789") != std::string::npos) return kUnknown;
  return std::stoull(text);
}

// The room left under this process's own control group (version 2), and under its parents'.
std::uint64_t cgroupRoom() {
  std::ifstream in("/proc/self/cgroup");
  std::string line, path;
  while (std::getline(in, line)) {
    // The version 2 entry reads like "0::/a/b", of which "/a/b" is kept.
    if (line.rfind("0::", 0) == 0) path = line.substr(3);
  }
  if (path.empty()) return kUnknown;
  std::uint64_t room = kUnknown;
  for (;;) {
    const std::string dir = "/sys/fs/cgroup" + (path == "/" ? std::string() : path);
    const std::uint64_t limit = cgroupNumber(dir + "/memory.max");
    const std::uint64_t used = cgroupNumber(dir + "/memory.current");
    // A parent can be tighter than the group itself: 3 GB left here and 1 GB left above give 1 GB.
    // The subtraction runs only when use is below the limit, as it would wrap around otherwise.
    if (limit != kUnknown) room = std::min(room, used != kUnknown && used < limit ? limit - used : 0);
    if (path == "/" || path.empty()) break;
    const auto slash = path.rfind('/');
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
  return room;
}

std::uint64_t addressSpaceRoom() {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
  return limit.rlim_cur;
}

std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

}  // namespace

int usableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

std::uint64_t availableMemory() { return std::min({memAvailable(), cgroupRoom(), addressSpaceRoom()}); }

int jobCount(int asked, int frames, std::uint64_t vertices, std::uint64_t available, std::string& notice) {
  notice.clear();
  // Zero frames still give one process.
  const int wanted = std::max(1, std::min(asked > 0 ? asked : usableCpus(), frames));
  const std::uint64_t perWorker = kWorkerFixedBytes + kWorkerBytesPerVertex * vertices;
  // With 1,000,000 vertices a worker needs 100,663,296 + 600,000,000 bytes, so 2 GiB hold 3 and 8
  // wanted workers become 3.
  const std::uint64_t fit = available == kUnknown ? static_cast<std::uint64_t>(wanted) : available / perWorker;
  if (fit >= static_cast<std::uint64_t>(wanted)) return wanted;
  const int lowered = static_cast<int>(std::max<std::uint64_t>(fit, 1));
  std::ostringstream text;
  text << "--jobs lowered from " << wanted << " to " << lowered << ": a worker needs about " << megabytes(perWorker)
       << " for these meshes and " << megabytes(available) << " are available";
  notice = text.str();
  return lowered;
}
