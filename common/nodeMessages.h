#pragma once

#include <string_view>

/// The node's lines and commands that the command-line host reads back: the node (and its search) writes
/// them from these constants and the host matches them through these, so that the two cannot drift apart.
namespace quil::messages {

/// The search's line for a point it found inside no triangle: kNotInside, the point's index, kNotInsideAt,
/// the tries ("Not inside---7-----at---50"); the run reads the index back as a point that fell back.
inline constexpr std::string_view kNotInside = "Not inside---";
inline constexpr std::string_view kNotInsideAt = "-----at---";

/// The node's line for points it left in place: kNodeLine, the count, kKeptPositions, kKeptReason; the one
/// line of the node that the run shows on the terminal by default.
inline constexpr std::string_view kNodeLine = "quilMorph: ";
inline constexpr std::string_view kKeptPositions = " points kept their positions";
inline constexpr std::string_view kKeptReason = ": their correspondence or target vertex is missing";

/// Whether an info line is the node's line about points that kept their positions.
inline bool isKeptPositionsLine(std::string_view line) {
  return line.starts_with(kNodeLine) && line.find(kKeptPositions) != std::string_view::npos;
}

/// The progress window commands of a first build at levels without the host's progress calls (before
/// 201600): one to open it over kProgressSteps steps, one a step, one to close it.
inline constexpr int kProgressSteps = 25;
inline constexpr std::string_view kProgressBegin =
    " progressWindow -title \"quilMorph\" -progress 0 -status \"Finding corresponding points and calculating "
    "weights...\" -maxValue 25 -isInterruptable false;";
static_assert(kProgressBegin.find(" -maxValue 25 ") != std::string_view::npos, "the window opens over kProgressSteps");
inline constexpr std::string_view kProgressStep = "progressWindow -edit -step 1;";
inline constexpr std::string_view kProgressEnd = "progressWindow -edit -endProgress;";

/// Which of the node's progress window commands a command line is.
enum class ProgressCommand { None, Begin, Step, End };

inline ProgressCommand progressCommandOf(std::string_view command) {
  if (command == kProgressBegin) return ProgressCommand::Begin;
  if (command == kProgressStep) return ProgressCommand::Step;
  if (command == kProgressEnd) return ProgressCommand::End;
  return ProgressCommand::None;
}

}  // namespace quil::messages
