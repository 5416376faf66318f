#pragma once
// Runs a program as a child process and collects what it printed.
#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally (a signal)
  std::string out;
  std::string err;
  bool noTerminal = false;  // a pseudo-terminal was asked for and could not be opened
};

/// Runs argv[0] with stdin from /dev/null; with onTerminal, stderr is a pseudo-terminal.
ProcessResult runProcess(const std::vector<std::string>& argv, bool onTerminal = false);
