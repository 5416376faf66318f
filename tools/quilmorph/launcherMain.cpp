// build/bin/quilmorph: one process holds one API level's host libraries, so
// this front hands the whole command line to the host executable built for
// the chosen level (build/libexec/<level>/quilmorph).
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/quilmorph/apiLevels.h"
#include "common/errnoMessage.h"
#include "tools/quilmorph/selfPath.h"

int main(int argc, char** argv) {
  std::string level = "201600";
  // The scan only reads: the arguments go on to the host unchanged, --api included. The last --api
  // wins, and one at the very end without a value leaves the level as it was.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") break;
    if (arg == "--api" && i + 1 < argc) {
      level = argv[i + 1];
    } else if (arg.rfind("--api=", 0) == 0) {
      level = arg.substr(6);
    }
  }
  const std::vector<std::string> levels = apiLevels();
  // The level becomes a folder name in the host's path, so only a listed one gets that far.
  if (std::find(levels.begin(), levels.end(), level) == levels.end()) {
    std::fprintf(stderr, "quilmorph: error: --api must be %s, not '%s'\n", apiLevelsText("or").c_str(), level.c_str());
    return 2;
  }
  const std::string dir = executableDir();
  if (dir.empty()) {
    std::fprintf(stderr, "quilmorph: error: cannot find the running executable (/proc/self/exe)\n");
    return 1;
  }
  const std::string host = dir + "/../libexec/" + level + "/quilmorph";
  std::vector<char*> args(argv, argv + argc);
  // execv finds the end of the list by its null pointer.
  args.push_back(nullptr);
  // On success this does not return: the host replaces this program in the same process. The lines
  // after it run only on failure.
  execv(host.c_str(), args.data());
  std::fprintf(stderr, "quilmorph: error: cannot run the host for API level %s (%s): %s\n", level.c_str(), host.c_str(),
               quil::common::errnoMessage(errno).c_str());
  return 1;
}
