#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// What OUT's vn lines hold: normals recomputed from the deformed faces, or BASE's as they are.
enum class NormalsMode { recompute, keep };

/// What a worker process of a frame sequence is given by the run that started it.
struct WorkerFrames {
  int parent = 0;                   ///< the starting process, whose end ends the worker
  std::pair<int, int> frames;       ///< the frames it deforms, A:B, within the run's range
  std::vector<std::string> staged;  ///< where each of its OUT files goes, in frame order, made by the parent
  bool holds(int frame) const { return frame >= frames.first && frame <= frames.second; }
};

/// What `quilmorph deform` was asked to do.
struct DeformOptions {
  std::string base;
  std::string pre;
  std::string target;
  std::string out;
  bool absolute = false;
  bool sameTopo = false;
  float envelope = 1.0f;
  std::string weights;
  std::string members;
  std::string binding;
  std::string api = "201600";
  std::string search = "fast";
  std::string plugin;
  std::optional<std::pair<int, int>> frames;
  std::string dumpCorrespondence;
  std::string hostLog;
  bool quiet = false;
  /// print the host's other info lines too
  bool verbose = false;
  /// "node" (the node's own search), "faces" or "surface"; empty when not given: a binding made then is
  /// made by "surface", a binding file is restored with the method it records
  std::string method;
  /// faces, surface: a point whose bound PRE point is farther than this in 3D is left unbound
  std::optional<double> maxDistance;
  /// the binding report, one row per BASE vertex; and the UV picture of it
  std::string report;
  std::string reportImage;
  NormalsMode normals = NormalsMode::recompute;
  /// processes the frames after the first are shared among; 0: as many as the CPUs this process may run on
  int jobs = 0;
  /// set in a worker started by a run with more than one job
  std::optional<WorkerFrames> worker;
};
