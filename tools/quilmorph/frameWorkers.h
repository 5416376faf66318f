#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tools/quilmorph/deformOptions.h"
#include "tools/quilmorph/stagedOutputs.h"

/// What a run hands to the workers that deform the frames after its first.
struct FrameShare {
  const DeformOptions* options = nullptr;
  int firstFrame = 0;  ///< the first frame the workers deform
  int lastFrame = 0;
  std::size_t vertices = 0;                   ///< BASE's and TARGET's together
  std::string bindingPath;                    ///< the binding file every worker restores; when empty,
  std::function<std::string()> bindingBytes;  ///< the binding to hand them (empty: none was made)
  std::function<std::string(int)> outPath;    ///< OUT of a frame
};

/// Shares the frames among workers, as many as --jobs asks (default: the CPUs this process may run on), at
/// most the frames, and fewer, with a message, when they would not fit in the memory available. Each is the
/// tool's own executable with the run's options, restoring the same binding: each OUT is staged here under a
/// name handed to its worker, which only writes it. On the first failing frame the other workers are
/// stopped; nothing is committed by anyone.
/// @param[out] workerLog  the workers' host logs, in frame order (with --host-log)
/// @return nothing when the frames are left to this process (one job, or no binding to hand on); else 0,
///         or the exit status of the run (one error line printed)
std::optional<int> shareFrames(const FrameShare& share, StagedOutputs& outputs, std::string& workerLog);
/// Makes this process a worker of its parent: it ends when the parent ends. False when the parent is gone.
bool becomeWorker(const WorkerPart& part);

/// Stages one frame's OUT: in a worker, writes the file the parent staged and tells the parent the frame is
/// done; otherwise stages it in outputs.
bool stageFrameOut(StagedOutputs& outputs, const DeformOptions& o, int frame, const std::string& path,
                   const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                   std::string& error);
