#pragma once
// Command lines of the floor programs: BASE PRE TARGET OUT, or with FIRST LAST a sequence whose TARGET and
// OUT hold "%04d" where the frame number goes.
#include <cstdio>
#include <string>

#include "bench/floor/floorObj.h"

namespace floorobj {

struct Args {
  std::string base, pre, target, out;
  int first = 0, last = 0;
  bool sequence = false;
};

inline Args parseArgs(int argc, char** argv) {
  if (argc != 5 && argc != 7) die("usage: BASE PRE TARGET OUT [FIRST LAST]");
  Args a{argv[1], argv[2], argv[3], argv[4]};
  if (argc == 7) {
    a.sequence = true;
    a.first = std::stoi(argv[5]);
    a.last = std::stoi(argv[6]);
  }
  return a;
}

inline std::string framePath(const std::string& pattern, int frame) {
  const std::size_t at = pattern.find("%04d");
  if (at == std::string::npos) die("pattern without %04d: " + pattern);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", frame);
  return pattern.substr(0, at) + digits + pattern.substr(at + 4);
}

}  // namespace floorobj
