#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/stagedFile.h"

/// The files one call writes: each staged beside its destination and renamed over it only once the call
/// has done everything else, so that a call that fails leaves every file as it was.
class CommandFiles {
 public:
  /// Writes a file's bytes under its staged name.
  bool stage(const std::string& path, std::string_view bytes, std::string& error);
  /// Renames every staged file over its destination, in the order they were staged.
  bool commit(std::string& error);

 private:
  std::vector<std::unique_ptr<quil::common::StagedFile>> files_;
};
