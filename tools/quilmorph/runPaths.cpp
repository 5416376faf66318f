/*
 * Decides before a run starts whether its paths can be used together. The function for each
 * subcommand sorts its options into inputs and outputs, and checkRunPaths feeds them to one
 * PathChecks, which remembers by file identity what it has seen. Inputs go in before outputs,
 * because an output is compared only with what is already recorded. The first refusal fills error
 * and ends the check, so a run is told of one bad path at a time.
 */
#include "tools/quilmorph/runPaths.h"

#include <cerrno>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include "common/errnoMessage.h"
#include "common/filePath.h"
#include "common/heldStream.h"
#include "tools/quilmorph/deformOptions.h"
#include "tools/quilmorph/fileIdentity.h"
#include "tools/io/framePattern.h"

namespace {

// Drops one trailing slash, so "out/dir/" is looked up and reported as "out/dir". A lone "/" is
// kept, since cutting it would leave an empty name.
std::string shown(const std::string& directory) {
  return directory.size() > 1 && directory.back() == '/' ? directory.substr(0, directory.size() - 1) : directory;
}

// An empty directory stands for the working directory: it skips the stat and is tested and
// reported as ".".
bool checkDirectory(const RunPath& output, const std::string& directory, std::string& error) {
  struct stat info {};
  if (!directory.empty()) {
    if (::stat(shown(directory).c_str(), &info) != 0) {
      // Copied at once, because building the message below may change errno.
      const int code = errno;
      error = output.option + ": directory " + shown(directory) +
              (code == ENOENT ? std::string(" does not exist") : ": " + quil::common::errnoMessage(code));
      return false;
    }
    if (!S_ISDIR(info.st_mode)) {
      error = output.option + ": " + shown(directory) + " is not a directory";
      return false;
    }
  }
  // Creating or renaming a file needs write and search permission on its directory, so both are
  // asked for.
  if (::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) != 0) {
    error = output.option + ": cannot write in directory " + (directory.empty() ? "." : shown(directory)) + ": " +
            quil::common::errnoMessage(errno);
    return false;
  }
  return true;
}

bool checkOutput(const RunPath& output, std::string& error) {
  // A stream is written to in place, so its own permission counts and its directory is not looked
  // at.
  if (quil::common::namesStream(output.path)) {
    if (::access(output.path.c_str(), W_OK) == 0) return true;
    error = output.option + ": cannot write " + output.path + ": " + quil::common::errnoMessage(errno);
    return false;
  }
  // The checks below look at the file that links lead to: for an output that links into another
  // directory, that directory must take the new file.
  std::string target;
  if (!quil::common::followLinks(output.path, target, error)) {
    error = output.option + ": " + error;
    return false;
  }
  if (quil::common::nameOf(target).empty()) {
    error = output.option + ": " + output.path + " names a directory, not a file";
    return false;
  }
  if (!checkDirectory(output, quil::common::directoryOf(target), error)) return false;
  // A failing stat is no error here: a target that does not exist yet is simply a new file.
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    error = output.option + ": " + output.path + " is a directory";
    return false;
  }
  return true;
}

// What has been looked at so far: the inputs that exist and the outputs, by file identity.
class PathChecks {
 public:
  // An input that does not exist is skipped without an error, as no output can be the same file.
  // If two inputs are one file, emplace keeps the first, so a clash message names that option.
  void addInput(const RunPath& input) {
    struct stat info {};
    if (::stat(input.path.c_str(), &info) == 0) read_.emplace(fileIdentity(input.path), input);
  }

  bool addOutput(const RunPath& output, std::string& error) {
    if (!checkOutput(output, error)) return false;
    const std::string identity = fileIdentity(output.path);
    // Tested before the stream exception below, so an output naming a stream that is also an input
    // is still refused.
    if (const auto input = read_.find(identity); input != read_.end()) {
      error = output.option + ": " + output.path + " is also the input " + input->second.option + " (" +
              input->second.path + ")";
      return false;
    }
    // A stream takes one output after the other: two outputs on one terminal clash over nothing.
    if (quil::common::namesStream(output.path)) return true;
    // emplace never overwrites: when the identity is already there, earlier points at the output
    // that claimed it first, which the message needs.
    const auto [earlier, added] = written_.emplace(identity, output);
    if (!added) {
      error = output.option + ": " + output.path + " is the same file as " + earlier->second.option + " (" +
              earlier->second.path + ")";
      return false;
    }
    return true;
  }

 private:
  std::map<std::string, RunPath> read_;
  std::map<std::string, RunPath> written_;
};

bool addTargetFrames(const FramePaths& frames, PathChecks& checks, std::string& error) {
  // Both ends are included: 1 to 3 looks at frames 1, 2 and 3. The counter is wider than int, so
  // stepping past a last frame of INT_MAX ends the loop instead of overflowing.
  for (long long frame = frames.first; frame <= frames.last; ++frame) {
    const RunPath target{"--target", quil::io::formatFrame(frames.target, static_cast<int>(frame))};
    struct stat info {};
    if (::stat(target.path.c_str(), &info) != 0) {
      const int code = errno;
      error = "--target: frame " + std::to_string(frame) + ": " + target.path +
              (code == ENOENT ? std::string(" does not exist") : ": " + quil::common::errnoMessage(code));
      return false;
    }
    checks.addInput(target);
  }
  return true;
}

// OUT frames enter the same record as other outputs, so two frames that give one regular file are
// refused, as is a later --report naming an OUT frame.
bool addOutFrames(const FramePaths& frames, PathChecks& checks, std::string& error) {
  for (long long frame = frames.first; frame <= frames.last; ++frame) {
    if (!checks.addOutput({"--out", quil::io::formatFrame(frames.out, static_cast<int>(frame))}, error)) return false;
  }
  return true;
}

// stat follows links, so a link whose target is gone counts as no binding.
bool bindingExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The outputs that report on a binding, common to both subcommands.
void addReportOutputs(const RunOptions& o, std::vector<RunPath>& outputs) {
  if (!o.hostLog.empty()) outputs.push_back({"--host-log", o.hostLog});
  if (!o.report.empty()) outputs.push_back({"--report", o.report});
  if (!o.reportImage.empty()) outputs.push_back({"--report-image", o.reportImage});
}

// The files a host command is given go into its command line as host strings, which carry no newline.
bool checkCommandPaths(const RunOptions& o, std::string& error) {
  for (const RunPath& p :
       std::vector<RunPath>{{"--binding", o.binding}, {"--report", o.report}, {"--report-image", o.reportImage}}) {
    // An option that was not given has an empty path, which holds no newline and passes.
    if (p.path.find('\n') == std::string::npos) continue;
    error = std::string(p.option) + ": the path holds a newline, which a host command line cannot carry";
    return false;
  }
  return true;
}

}  // namespace

bool checkRunPaths(const std::vector<RunPath>& outputs, const std::vector<RunPath>& inputs,
                   const std::optional<FramePaths>& frames, std::string& error) {
  PathChecks checks;
  for (const RunPath& input : inputs) checks.addInput(input);
  // All TARGET frames are recorded before the first OUT frame is tested. Checked pair by pair, an
  // OUT for frame 1 that names the TARGET of frame 5 would pass.
  if (frames && !addTargetFrames(*frames, checks, error)) return false;
  if (frames && !addOutFrames(*frames, checks, error)) return false;
  for (const RunPath& output : outputs) {
    if (!checks.addOutput(output, error)) return false;
  }
  return true;
}

bool checkRunPaths(const std::vector<RunPath>& outputs, const std::vector<RunPath>& inputs, std::string& error) {
  return checkRunPaths(outputs, inputs, std::nullopt, error);
}

bool checkDeformPaths(const DeformOptions& o, std::string& error) {
  std::vector<RunPath> inputs = {{"--base", o.base}, {"--pre", o.pre}};
  std::vector<RunPath> outputs;
  std::optional<FramePaths> frames;
  // With a sequence, target and out are patterns rather than file names, so they go into
  // FramePaths and not into the plain lists.
  if (o.frames) {
    frames = FramePaths{o.target, o.out, o.frames->first, o.frames->second};
  } else {
    inputs.push_back({"--target", o.target});
    outputs.push_back({"--out", o.out});
  }
  if (!o.weights.empty()) inputs.push_back({"--weights", o.weights});
  if (!o.members.empty()) inputs.push_back({"--members", o.members});
  // A binding that exists will be read, so another output naming it is refused; one that does not
  // exist will be made, so its directory must take new files.
  if (!o.binding.empty()) (bindingExists(o.binding) ? inputs : outputs).push_back({"--binding", o.binding});
  if (!o.dumpCorrespondence.empty()) outputs.push_back({"--dump-correspondence", o.dumpCorrespondence});
  addReportOutputs(o, outputs);
  return checkCommandPaths(o, error) && checkRunPaths(outputs, inputs, frames, error);
}

bool checkBindPaths(const BindOptions& o, std::string& error) {
  // Here the binding is an output even when the file exists, so it may not be the BASE or PRE
  // file.
  std::vector<RunPath> outputs = {{"--binding", o.binding}};
  addReportOutputs(o, outputs);
  return checkCommandPaths(o, error) && checkRunPaths(outputs, {{"--base", o.base}, {"--pre", o.pre}}, error);
}
