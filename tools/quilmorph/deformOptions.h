#pragma once
#include <optional>
#include <string>
#include <utility>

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
  std::string binding;
  std::string api = "201600";
  std::string search = "fast";
  std::string plugin;
  std::optional<std::pair<int, int>> frames;
  std::string dumpCorrespondence;
  std::string hostLog;
  bool quiet = false;
};

/// Runs the deformer as the options say; returns the exit status and has
/// written one error line to stderr when it is not 0.
int runDeform(const DeformOptions& options);
