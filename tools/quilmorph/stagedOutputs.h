#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "common/heldStream.h"
#include "common/stagedFile.h"
#include "common/stagedRegistry.h"

/// The files one run writes, held back until the whole run has succeeded, so that a run that fails
/// half way (a bad frame, an unwritable log) leaves no output behind. Each file is written under a
/// staged name of its own beside its destination (common/stagedFile.h); an output that names a stream
/// (a device, a FIFO, a terminal) is held apart and written to in its turn, never replaced. The paths
/// were checked before the run (runPaths.h): commit does not check them again, and should a rename
/// still fail, it puts back what the run had replaced and removes what it had created. Whatever is not
/// committed is removed.
class StagedOutputs {
 public:
  /// When an output goes in: the binding goes in last, so that a crash between two renames never
  /// leaves a new binding beside an old OUT.
  enum class Turn { inOrder, last };
  using RenameFunction = int (*)(const char* from, const char* to);
  using SyncFunction = int (*)(int fd);

  /// @param[in] rename  the call that moves a file into place; tests pass one that fails
  /// @param[in] sync    the call that syncs a staged file's content; tests pass one that fails
  explicit StagedOutputs(RenameFunction rename = &std::rename, SyncFunction sync = &::fsync)
      : rename_(rename), sync_(sync) {}
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;
  ~StagedOutputs();

  /// Called once, with the directory, when commit has to wait for another run that commits there.
  void onWait(std::function<void(const std::string&)> notice) { onWait_ = std::move(notice); }

  /// Stages a whole file at once.
  bool stage(const std::string& path, std::string_view content, std::string& error, Turn turn = Turn::inOrder);

  /// Stages a file whose content `produce` hands, piece by piece, to the writer it is given, so that
  /// the content is never held whole. When produce stops without a failed write, what it handed on
  /// so far is the content.
  bool stageStream(const std::string& path,
                   const std::function<bool(const std::function<bool(std::string_view)>&)>& produce, std::string& error,
                   Turn turn = Turn::inOrder);

  /// Stages a file that another writer of this process (a host command given the name) writes in full
  /// before commit: writerPath is a staged file beside the destination, already given its final mode; for
  /// a stream, a temporary file whose content commit hands on to the stream.
  bool stageForWriter(const std::string& path, std::string& writerPath, std::string& error, Turn turn = Turn::inOrder);

  /// Stages a file that another process writes: the staged file is created and held here, and its path
  /// returned (empty, with error set, on failure); for a stream, a temporary file whose content commit
  /// hands on to the stream. The writer opens that path without creating it, so that a file removed here
  /// is never made again.
  std::string stageForWorker(const std::string& path, std::string& error);

  /// Keeps path's place in the commit order, which streams are written in, before its content is known:
  /// the stage or stageStream of path that follows fills that place. Nothing when path is staged already.
  bool reserve(const std::string& path, std::string& error);

  /// The staged path of the file output staged for destination, or empty.
  std::string stagedPathOf(const std::string& destination) const;

  /// Moves every staged file into place, or none, holding a lock on each destination directory from
  /// the first rename to the last (common/directoryLocks.h), so that runs committing into the same
  /// directories commit one after the other. SIGINT and SIGTERM wait until it is done.
  /// @param[out] error  "cannot write <path>: <reason>", and what could not be put back
  bool commit(std::string& error);

 private:
  struct Output {
    std::unique_ptr<quil::common::StagedFile> file;  // or
    std::unique_ptr<quil::common::HeldStream> stream;
    Turn turn;
    bool reserved = false;  // a place kept for content still to come
    bool write(std::string_view piece, std::string& error);
    const std::string& destination() const { return file ? file->destination() : stream->destination(); }
  };
  struct Committed;
  // filling: a place reserved for path is taken, not a new one made
  Output* open(const std::string& path, std::string& error, Turn turn, bool filling = false);
  void drop(const Output* output);
  bool forwardTo(std::size_t output, std::string& path, std::string& error);
  bool finishAll(std::vector<Output>& outputs, std::string& error) const;
  bool commitOne(Output& output, std::vector<Committed>& committed, std::string& error);
  bool forwardAll(std::string& error);

  // A stream's content that a writer put into a temporary file, removed by a signal too.
  struct Forwarded {
    std::size_t output;
    std::string temporary;
    quil::common::StagedRegistry::Slot* slot;
  };
  std::vector<Forwarded> forwarded_;

  RenameFunction rename_;
  SyncFunction sync_;
  std::function<void(const std::string&)> onWait_;
  std::vector<Output> outputs_;
};
