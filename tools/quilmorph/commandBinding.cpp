/*
 * Binds and imports by building a quilMorphBind command line and running it in the host session.
 * Output flags carry staged names instead of the user's paths, so each output is staged before the
 * command that writes it runs. The node's name ends the line.
 */
#include "tools/quilmorph/commandBinding.h"

#include <cstdio>

#include "binding/faceBindInput.h"
#include "tools/quilmorph/hostCommand.h"

namespace {

// " -flag NAME" with the staged name of an output the command writes; nothing when the output is not asked for.
bool stagedFlag(const char* flag, const std::string& path, StagedOutputs& outputs, StagedOutputs::Turn turn,
                std::string& line, std::string& error) {
  // An output not asked for counts as success and leaves the line as it was, which lets the caller
  // chain the flags.
  if (path.empty()) return true;
  std::string staged;
  if (!outputs.stageForWriter(path, staged, error, turn)) return false;
  line += std::string(" ") + flag + " " + hostString(staged);
  return true;
}

}  // namespace

bool bindThroughCommand(quilhost::Session& session, const MObject& node, const RunOptions& o,
                        quil::io::BindingMethod method, bool exportBinding, StagedOutputs& outputs,
                        std::string& summary, std::string& error) {
  std::string line = std::string("quilMorphBind -method ") + bindingMethodName(method);
  if (o.maxDistance) {
    // Enough digits that the command reads back the very same double.
    char distance[32];
    // The longest double in this form, such as -1.7976931348623157e+308, takes 24 characters and
    // fits with its terminator.
    std::snprintf(distance, sizeof distance, "%.17g", *o.maxDistance);
    line += std::string(" -maxDistance ") + distance;
  }
  using Turn = StagedOutputs::Turn;
  // The chain stops at the first output that cannot be staged, and the command is then not run. An
  // empty path stands for a binding that is not to be exported.
  if (!stagedFlag("-report", o.report, outputs, Turn::inOrder, line, error) ||
      !stagedFlag("-reportImage", o.reportImage, outputs, Turn::inOrder, line, error) ||
      !stagedFlag("-export", exportBinding ? o.binding : std::string(), outputs, Turn::last, line, error)) {
    return false;
  }
  line += " " + hostString(nodeName(node));
  return runHostCommand(session, line, summary, error);
}

bool importThroughCommand(quilhost::Session& session, const MObject& node, const std::string& path,
                          std::string& error) {
  std::string ignored;
  return runHostCommand(session, "quilMorphBind -import " + hostString(path) + " " + hostString(nodeName(node)),
                        ignored, error);
}
