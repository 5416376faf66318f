#pragma once
// The host API levels this build has a host executable for, as the build lists them.
#include <string>
#include <vector>

#ifndef QUIL_API_LEVEL_LIST
#error "QUIL_API_LEVEL_LIST: the build's API levels, separated by blanks"
#endif

/// The levels, lowest first: "201502", "201600", ...
inline std::vector<std::string> apiLevels() {
  std::vector<std::string> levels;
  const std::string list = QUIL_API_LEVEL_LIST;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::min(list.find(' ', at), list.size());
    if (end > at) levels.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return levels;
}

/// The levels for a message: "201502, 201600 or 20240000" (with joiner "or").
inline std::string apiLevelsText(const char* joiner) {
  const std::vector<std::string> levels = apiLevels();
  std::string text;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    if (k > 0) text += k + 1 == levels.size() ? std::string(" ") + joiner + " " : ", ";
    text += levels[k];
  }
  return text;
}
