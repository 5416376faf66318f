#include "tools/quilmorph/hostLines.h"

#include <unistd.h>

#include <cstdio>

#include "binding/bindingReport.h"
#include "common/writeFileAtomic.h"
#include "tools/quilmorph/bindingOutputs.h"

HostLines::HostLines(quilhost::Session& session, const RunOptions& options, size_t reportedPoints)
    : session_(session),
      options_(options),
      bar_(stderr),
      drawBar_(!options.quiet && isatty(STDERR_FILENO) != 0),
      fellBack_(reportedPoints, false) {
  // What the node prints goes to the host log, and to the terminal only with --verbose.
  session.forwardStandardOutput(options.verbose && !options.quiet);
  listener_ = session.addListener([this](const quilhost::HostEvent& e) { take(e); });
}

// The session outlives this object: what it reports while it ends must not reach a freed listener.
HostLines::~HostLines() { session_.removeListener(listener_); }

void HostLines::take(const quilhost::HostEvent& e) {
  if (!options_.hostLog.empty()) log_.push_back(quilhost::formatEvent(e));
  if (e.kind == quilhost::HostEvent::Kind::Info) {
    lastInfo_ = e.text;
    if (const auto k = reportedFallback(e.text); k && *k < fellBack_.size()) fellBack_[*k] = true;
    if (echo_ && showsOnTerminal(options_, e.text)) {
      if (drawBar_) bar_.suspend();
      std::fwrite(e.text.data(), 1, e.text.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
      if (drawBar_) bar_.resume();
    }
  }
  if (drawBar_) bar_.onEvent(e);
}

std::string HostLines::logText() const {
  std::string text;
  for (const auto& line : log_) text += line + "\n";
  return text;
}

void HostLines::writeLogNow() const {
  std::string ignored;
  if (!options_.hostLog.empty()) quil::common::writeFileAtomic(options_.hostLog, logText(), ignored);
}
