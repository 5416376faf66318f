#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "tools/quilmorph/deformOptions.h"
#include "tools/quilmorph/stagedOutputs.h"

struct Worker;

/// The processes that deform a run's frames, as many as --jobs asks (default: the CPUs this process may run
/// on), at most the frames, and fewer, with a message, when they would not fit in the memory available: the
/// run itself, which deforms the first share, and workers for the others. Each worker is the tool's own
/// executable with the run's options, restoring the same binding; each OUT is staged here under a name
/// handed to its worker, which only writes it. On the first failing frame the other workers are stopped
/// and nothing is committed. Workers still running when this ends are stopped.
class FrameWorkers {
 public:
  /// @param[in] frames  the run's frames
  FrameWorkers(const DeformOptions& o, std::pair<int, int> frames, std::function<std::string(int)> outPath);
  ~FrameWorkers();
  FrameWorkers(const FrameWorkers&) = delete;
  FrameWorkers& operator=(const FrameWorkers&) = delete;

  /// Starts the workers on the binding file at bindingPath or, when it is empty, on bindingBytes() put in
  /// a temporary file; none are started for one job or an empty binding. Only the first call starts any.
  /// @param[in] vertices  BASE's and TARGET's together, or more: how much memory a worker needs
  /// @return 0, or the exit status of the run (one error line printed)
  int start(const std::string& bindingPath, const std::function<std::string()>& bindingBytes, StagedOutputs& outputs,
            std::size_t vertices);
  bool started() const { return !workers_.empty(); }
  /// The last frame the run deforms itself: the last of all until workers are started.
  int ownLast() const { return ownLast_; }

  /// Waits for every worker.
  /// @param[out] workerLog  the workers' host logs, in frame order (with --host-log)
  /// @return 0, or the exit status of the run (one error line printed)
  int finish(std::string& workerLog);

 private:
  const DeformOptions& options_;
  std::pair<int, int> frames_;
  int ownLast_;
  std::function<std::string(int)> outPath_;
  bool tried_ = false;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::unique_ptr<Worker> binding_;  // holds the temporary binding file
};

/// About as many vertices as BASE and TARGET hold together, from their files' sizes, for a run that starts
/// its workers before it reads them: a vertex with its UV and its share of the faces takes at least 24
/// bytes of a file, even with short numbers (a grid with 6 decimals takes about 100).
std::size_t verticesFromSizes(const std::string& base, const std::string& target);

/// Sizes the threads of this process as one of `processes` sharing the CPUs: readers and OUT's formatting
/// use a share each, so that the processes together do not start many more threads than there are CPUs.
void shareCpus(int processes);

/// The CPUs this process counts on for its own threads: every usable one unless shareCpus said otherwise.
unsigned cpusOfThisProcess();

/// Makes this process a worker of its parent: it ends when the parent ends. False when the parent is gone.
bool becomeWorker(const WorkerFrames& given);

/// In a worker, tells the parent that everything is written: what is left, its ending, need not be waited for.
void reportWorkerEnd(const DeformOptions& o);

/// Stages one frame's OUT: in a worker, writes the file the parent staged and tells the parent the frame is
/// done; otherwise stages it in outputs.
bool stageFrameOut(StagedOutputs& outputs, const DeformOptions& o, int frame, const std::string& path,
                   const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                   std::string& error);
