#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/stagedFile.h"

/// The files one run writes, held back until the whole run has succeeded, so that a run that fails
/// half way (a bad frame, an unwritable log) leaves no output behind. Each file is written under a
/// staged name of its own beside its destination (common/stagedFile.h). commit checks every
/// destination before the first rename and, should a rename still fail, puts back what the run
/// had replaced and removes what it had created. Whatever is not committed is removed.
class StagedOutputs {
 public:
  /// When an output goes in: the binding goes in last, so that a crash between two renames never
  /// leaves a new binding beside an old OUT.
  enum class Turn { inOrder, last };
  using RenameFunction = int (*)(const char* from, const char* to);

  /// @param[in] rename  the call that moves a file into place; tests pass one that fails
  explicit StagedOutputs(RenameFunction rename = &std::rename) : rename_(rename) {}
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;

  /// Opens a staged file for path, to be written in chunks; it stays owned here, commit finishes it.
  /// @return the file, or nullptr with error set
  quil::common::StagedFile* open(const std::string& path, std::string& error, Turn turn = Turn::inOrder);

  /// Stages a whole file at once.
  bool stage(const std::string& path, std::string_view content, std::string& error, Turn turn = Turn::inOrder);

  /// Stages a file whose content `produce` hands, piece by piece, to the writer it is given, so that
  /// the content is never held whole. When produce stops without a failed write, what it handed on
  /// so far is the content.
  bool stageStream(const std::string& path,
                   const std::function<bool(const std::function<bool(std::string_view)>&)>& produce, std::string& error,
                   Turn turn = Turn::inOrder);

  /// Moves every staged file into place, or none. SIGINT and SIGTERM wait until it is done.
  /// @param[out] error  "cannot write <path>: <reason>", and what could not be put back
  bool commit(std::string& error);

 private:
  struct Output {
    std::unique_ptr<quil::common::StagedFile> file;
    Turn turn;
  };
  bool checkDestinations(std::string& error) const;

  RenameFunction rename_;
  std::vector<Output> outputs_;
};
