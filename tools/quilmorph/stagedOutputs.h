#pragma once
#include <functional>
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
  /// Stages a file whose content `produce` hands, piece by piece, to the writer it is given, so that
  /// the content is never held whole. When produce stops without a failed write, what it handed on
  /// so far is the content.
  bool stageStream(const std::string& path,
                   const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                   std::string& error);
  bool commit(std::string& error);

 private:
  std::vector<std::pair<std::string, std::string>> files_;  // staged name, destination
};
