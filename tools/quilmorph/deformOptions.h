#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/quilmorph/runOptions.h"

/// What OUT's vn lines hold: normals recomputed from the deformed faces, or BASE's as they are.
enum class NormalsMode { recompute, keep };

/// The mode as --normals names it.
inline const char* normalsModeName(NormalsMode normals) { return normals == NormalsMode::keep ? "keep" : "recompute"; }

/// What a worker process of a frame sequence is given by the run that started it.
struct WorkerFrames {
  int parent = 0;                   ///< the starting process, whose end ends the worker
  std::pair<int, int> frames;       ///< the frames it deforms, A:B, within the run's range
  std::vector<std::string> staged;  ///< where each of its OUT files goes, in frame order, made by the parent
  bool holds(int frame) const { return frame >= frames.first && frame <= frames.second; }
};

/// What `quilmorph deform` was asked to do.
struct DeformOptions : RunOptions {
  std::string target;
  std::string out;
  bool absolute = false;
  bool sameTopo = false;
  float envelope = 1.0f;
  std::string weights;
  std::string members;
  std::optional<std::pair<int, int>> frames;
  std::string dumpCorrespondence;
  NormalsMode normals = NormalsMode::recompute;
  /// processes the frames after the first are shared among; 0: as many as the CPUs this process may run on
  int jobs = 0;
  /// set in a worker started by a run with more than one job
  std::optional<WorkerFrames> worker;
};
