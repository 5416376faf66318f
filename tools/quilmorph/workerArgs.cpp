#include "tools/quilmorph/workerArgs.h"

#include <unistd.h>

#include <cstdio>

namespace {

std::string selfExecutable() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string("/proc/self/exe");
}

std::string range(int a, int b) { return std::to_string(a) + ":" + std::to_string(b); }

}  // namespace

std::vector<std::string> workerArgs(const DeformOptions& o, const std::string& binding, const std::string& hostLog,
                                    const WorkerFrames& given, int processes) {
  // Nine digits give back the same float.
  char envelope[32];
  std::snprintf(envelope, sizeof envelope, "%.9g", static_cast<double>(o.envelope));
  std::vector<std::string> a = {selfExecutable(),
                                "deform",
                                "--base",
                                o.base,
                                "--pre",
                                o.pre,
                                "--target",
                                o.target,
                                "--out",
                                o.out,
                                "--envelope",
                                envelope,
                                "--binding",
                                binding,
                                "--api",
                                apiLevelName(o.api),
                                "--search",
                                searchKindName(o.search),
                                "--frames",
                                range(o.frames->first, o.frames->second),
                                "--normals",
                                normalsModeName(o.normals),
                                "--max-input-size",
                                std::to_string(o.maxInputSize),
                                "--jobs",
                                std::to_string(processes)};
  if (o.absolute) a.push_back("--absolute");
  if (o.sameTopo) a.push_back("--same-topo");
  if (!o.weights.empty()) a.insert(a.end(), {"--weights", o.weights});
  if (!o.members.empty()) a.insert(a.end(), {"--members", o.members});
  if (!o.plugin.empty()) a.insert(a.end(), {"--plugin", o.plugin});
  if (!hostLog.empty()) a.insert(a.end(), {"--host-log", hostLog});
  if (o.quiet) a.push_back("--quiet");
  if (o.verbose) a.push_back("--verbose");
  a.insert(a.end(), {"--worker-of", std::to_string(given.parent), "--worker-frames",
                     range(given.frames.first, given.frames.second)});
  for (const std::string& staged : given.staged) a.insert(a.end(), {"--worker-out", staged});
  return a;
}
