#pragma once
#include <functional>
#include <string>
#include <vector>

namespace quilhost {

/// One thing the host showed, ran or was told, in the order it happened.
struct HostEvent {
  enum class Kind {
    Info,           // MGlobal::displayInfo
    Warning,        // MGlobal::displayWarning
    Error,          // MGlobal::displayError
    Command,        // MGlobal::executeCommand
    ProgressBegin,  // MComputation::beginComputation
    ProgressRange,  // MComputation::setProgressRange (a, b)
    ProgressSet,    // MComputation::setProgress (a)
    ProgressEnd,    // MComputation::endComputation
    Stdout,         // a line written to std::cout
    Stderr          // a line written to std::cerr
  };
  Kind kind = Kind::Info;
  std::string text;
  int a = 0;
  int b = 0;
  /// The call's boolean arguments, in order (executeCommand, beginComputation).
  std::vector<bool> flags{};
};

using HostListener = std::function<void(const HostEvent&)>;

/// The event as one transcript line: "info: TEXT", "progress: set 3", ...
/// A line break inside TEXT is written as "\n".
std::string formatEvent(const HostEvent& event);

}  // namespace quilhost
