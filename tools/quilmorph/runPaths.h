#pragma once
#include <string>
#include <vector>

/// A file a run reads or writes, with the option that names it.
struct RunPath {
  std::string option;  // such as "--out"
  std::string path;
};

/// Refuses, before any work, outputs that could not be committed or that would clash: an output whose
/// directory is missing, is not a directory or takes no new files, an output that is a directory, two
/// outputs that name one file, an output that names an input.
/// @param[in]  outputs  every file the run would write
/// @param[in]  inputs   every file the run reads
/// @param[out] error    "<option>: <reason>" for the first refused output
/// @return true when the run may go on
bool checkRunPaths(const std::vector<RunPath>& outputs, const std::vector<RunPath>& inputs, std::string& error);

struct DeformOptions;

/// checkRunPaths for what a deform run reads and writes: BASE, PRE, every frame's TARGET, the weights
/// and an existing binding; every frame's OUT, a new binding, the correspondence dump and the host log.
/// @param[in]  options  the run; frame patterns already checked
/// @param[out] error    as checkRunPaths
bool checkDeformPaths(const DeformOptions& options, std::string& error);
