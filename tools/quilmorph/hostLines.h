#pragma once
#include <string>
#include <vector>

#include <quilhost/session.h>

#include "tools/quilmorph/runOptions.h"
#include "tools/quilmorph/progressBar.h"

/// What a run does with its host's events: keeps every one for --host-log, shows on the terminal the
/// lines it gets (showsOnTerminal), drives the progress bar on a terminal, and remembers the last
/// info line and the points the node's search reported as fallen back.
class HostLines {
 public:
  /// @param[in] reportedPoints  how many base points the search's reports are kept for (0: none)
  HostLines(quilhost::Session& session, const RunOptions& options, size_t reportedPoints);
  ~HostLines();
  HostLines(const HostLines&) = delete;
  HostLines& operator=(const HostLines&) = delete;

  const std::string& lastInfo() const { return lastInfo_; }
  /// entry k: the search reported base point k ("Not inside")
  const std::vector<bool>& fellBack() const { return fellBack_; }
  /// The host log's text, one event a line.
  std::string logText() const;
  /// Writes the host log at once (a failed run's log is kept too: it is what tells why).
  void writeLogNow() const;
  /// Whether info lines reach the terminal as showsOnTerminal says (on) or go to the log only (off): a
  /// command's own summary line is printed by the run, in its place.
  void echo(bool on) { echo_ = on; }

 private:
  void take(const quilhost::HostEvent& e);

  quilhost::Session& session_;
  int listener_ = 0;
  const RunOptions& options_;
  ProgressBar bar_;
  bool drawBar_;
  std::vector<std::string> log_;
  std::string lastInfo_;
  std::vector<bool> fellBack_;
  bool echo_ = true;
};
