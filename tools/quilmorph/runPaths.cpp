/*
 * Checks the paths of a run against the file system and against each other before any work starts.
 * checkDeformPaths sorts the options into inputs and outputs and hands both lists to
 * checkRunPaths. That records the inputs by file identity, then takes the outputs in order:
 * checkOutput first, then a clash with an input, then a clash with an earlier output. The first
 * refusal ends the check.
 */
#include "runPaths.h"

#include <cerrno>
#include <map>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "common/stagedName.h"
#include "deformOptions.h"
#include "io/framePattern.h"
#include "fileIdentity.h"

namespace {

// Drops one trailing slash, so "out/" becomes "out", but keeps "/" whole, since cutting it would
// leave an empty path.
std::string shown(const std::string& directory) {
  return directory.size() > 1 && directory.back() == '/' ? directory.substr(0, directory.size() - 1) : directory;
}

bool checkOutput(const RunPath& output, std::string& error) {
  std::string target;
  if (!quil::common::followLinks(output.path, target, error)) {
    error = output.option + ": " + error;
    return false;
  }
  if (quil::common::nameOf(target).empty()) {
    error = output.option + ": " + output.path + " names a directory, not a file";
    return false;
  }
  const std::string directory = quil::common::directoryOf(target);
  struct stat info {};
  if (!directory.empty()) {
    if (::stat(shown(directory).c_str(), &info) != 0) {
      // Saved at once, because building the message may change errno.
      const int code = errno;
      error = output.option + ": directory " + shown(directory) +
              (code == ENOENT ? std::string(" does not exist") : ": " + std::generic_category().message(code));
      return false;
    }
    if (!S_ISDIR(info.st_mode)) {
      error = output.option + ": " + shown(directory) + " is not a directory";
      return false;
    }
  }
  // Adding an entry needs both write and search permission on the directory; an empty directory
  // part means the working directory.
  if (::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) != 0) {
    error = output.option + ": cannot write in directory " + (directory.empty() ? "." : shown(directory)) + ": " +
            std::generic_category().message(errno);
    return false;
  }
  if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    error = output.option + ": " + output.path + " is a directory";
    return false;
  }
  return true;
}

}  // namespace

bool checkRunPaths(const std::vector<RunPath>& outputs, const std::vector<RunPath>& inputs, std::string& error) {
  std::map<std::string, const RunPath*> read;
  for (const RunPath& input : inputs) {
    struct stat info {};
    // An input that stat cannot find, an empty path included, is left out and not reported here.
    // Two inputs may be one file; emplace then keeps the first, which the message names.
    if (::stat(input.path.c_str(), &info) == 0) read.emplace(fileIdentity(input.path), &input);
  }
  std::map<std::string, const RunPath*> written;
  for (const RunPath& output : outputs) {
    if (!checkOutput(output, error)) return false;
    const std::string identity = fileIdentity(output.path);
    if (const auto input = read.find(identity); input != read.end()) {
      error = output.option + ": " + output.path + " is also the input " + input->second->option + " (" +
              input->second->path + ")";
      return false;
    }
    const auto [earlier, added] = written.emplace(identity, &output);
    if (!added) {
      error = output.option + ": " + output.path + " is the same file as " + earlier->second->option + " (" +
              earlier->second->path + ")";
      return false;
    }
  }
  return true;
}

bool checkDeformPaths(const DeformOptions& o, std::string& error) {
  std::vector<RunPath> inputs = {{"--base", o.base}, {"--pre", o.pre}};
  std::vector<RunPath> outputs;
  if (o.frames) {
    // Both ends are included: frames 1 to 3 add three targets and three outs. The wide counter can
    // step past the largest int, so a range ending there still stops.
    for (long long frame = o.frames->first; frame <= o.frames->second; ++frame) {
      inputs.push_back({"--target", quil::io::formatFrame(o.target, static_cast<int>(frame))});
      outputs.push_back({"--out", quil::io::formatFrame(o.out, static_cast<int>(frame))});
    }
  } else {
    inputs.push_back({"--target", o.target});
    outputs.push_back({"--out", o.out});
  }
  if (!o.weights.empty()) inputs.push_back({"--weights", o.weights});
  if (!o.members.empty()) inputs.push_back({"--members", o.members});
  if (!o.binding.empty()) {
    // An existing binding is read, so an output that names it is refused; a missing one will be
    // written, so its directory is checked like that of other outputs.
    struct stat info {};
    (::stat(o.binding.c_str(), &info) == 0 ? inputs : outputs).push_back({"--binding", o.binding});
  }
  if (!o.dumpCorrespondence.empty()) outputs.push_back({"--dump-correspondence", o.dumpCorrespondence});
  if (!o.hostLog.empty()) outputs.push_back({"--host-log", o.hostLog});
  if (!o.report.empty()) outputs.push_back({"--report", o.report});
  if (!o.reportImage.empty()) outputs.push_back({"--report-image", o.reportImage});
  return checkRunPaths(outputs, inputs, error);
}
