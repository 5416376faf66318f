#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The files one run writes, held back until the whole run has succeeded, so
/// that a run that fails half way (a bad frame, an unwritable log) leaves no
/// output behind. Each file is written atomically under a hidden name beside
/// its destination; commit renames them all into place, and whatever is not
/// committed is removed.
class StagedOutputs {
 public:
  StagedOutputs() = default;
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;
  ~StagedOutputs();

  bool stage(const std::string& path, std::string_view content, std::string& error);
  bool commit(std::string& error);

 private:
  std::vector<std::pair<std::string, std::string>> files_;  // staged name, destination
};
