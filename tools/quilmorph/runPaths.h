#pragma once
#include <optional>
#include <string>
#include <vector>

/// A file a run reads or writes, with the option that names it.
struct RunPath {
  std::string option;  // such as "--out"
  std::string path;
};

/// A frame sequence: a TARGET read and an OUT written for every frame from first to last.
struct FramePaths {
  std::string target;  // patterns that pass checkFramePattern
  std::string out;
  int first = 0;
  int last = 0;
};

/// Refuses, before any work, outputs that could not be committed or that would clash: an output whose
/// directory is missing, is not a directory or takes no new files, an output that is a directory, two
/// outputs that name one file, an output that names an input; and, for a sequence, a TARGET frame that
/// does not exist. An output that is neither a regular file nor absent (a device, a FIFO, a terminal) is
/// written as a stream: it needs only to be writable, and several outputs may name it.
/// The frames are looked at one by one, never listed: the cost stops at the first missing TARGET.
/// @param[in]  outputs  every file the run would write but a sequence's OUT frames
/// @param[in]  inputs   every file the run reads but a sequence's TARGET frames
/// @param[in]  frames   the sequence, if any
/// @param[out] error    "<option>: <reason>" for the first refused path
/// @return true when the run may go on
bool checkRunPaths(const std::vector<RunPath>& outputs, const std::vector<RunPath>& inputs,
                   const std::optional<FramePaths>& frames, std::string& error);

/// checkRunPaths without a sequence.
bool checkRunPaths(const std::vector<RunPath>& outputs, const std::vector<RunPath>& inputs, std::string& error);

struct RunOptions;
struct BindOptions;
struct DeformOptions;

/// checkRunPaths for what a deform run reads and writes: BASE, PRE, every frame's TARGET, the weights,
/// the members and an existing binding; every frame's OUT, a new binding, the correspondence dump, the
/// host log and the report.
/// @param[in]  options  the run; frame patterns already checked
/// @param[out] error    as checkRunPaths
bool checkDeformPaths(const DeformOptions& options, std::string& error);

/// checkRunPaths for what a bind run reads and writes: BASE and PRE; the binding, the host log and the
/// report.
bool checkBindPaths(const BindOptions& options, std::string& error);
