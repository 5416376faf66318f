/*
 * Keeps a one-line terminal bar in step with the host's events. onEvent() updates the value, the
 * maximum and whether the bar is shown, and draw() repaints the line from these. Progress commands
 * sent as text end up in the same state, partly by calling onEvent() again with the matching
 * event.
 */
#include "tools/quilmorph/progressBar.h"

#include <algorithm>

#include "common/nodeMessages.h"

using quilhost::HostEvent;

void ProgressBar::onEvent(const HostEvent& event) {
  switch (event.kind) {
    case HostEvent::Kind::ProgressBegin:
      shown_ = true;
      value_ = 0;
      draw();
      break;
    case HostEvent::Kind::ProgressRange:
      // An empty or reversed range counts as one step, which keeps the maximum above zero.
      maximum_ = event.b > event.a ? event.b - event.a : 1;
      draw();
      break;
    case HostEvent::Kind::ProgressSet:
      value_ = event.a;
      draw();
      break;
    case HostEvent::Kind::ProgressEnd:
      if (shown_) std::fputs("\r\033[K", out_);
      shown_ = false;
      std::fflush(out_);
      break;
    case HostEvent::Kind::Command:
      // The node's own progress window, as it opens, steps and closes it.
      switch (quil::messages::progressCommandOf(event.text)) {
        case quil::messages::ProgressCommand::End: onEvent({HostEvent::Kind::ProgressEnd, {}}); break;
        case quil::messages::ProgressCommand::Step:
          ++value_;
          draw();
          break;
        case quil::messages::ProgressCommand::Begin:
          // Set before the begin event, because that one draws at once and leaves the maximum
          // alone.
          maximum_ = quil::messages::kProgressSteps;
          onEvent({HostEvent::Kind::ProgressBegin, {}});
          break;
        case quil::messages::ProgressCommand::None: break;
      }
      break;
    default: break;
  }
}

void ProgressBar::draw() {
  if (!shown_) return;
  constexpr int kWidth = 40;
  // Clamping keeps both parts of the bar from getting a negative length. A value of 10 out of 25
  // fills 16 of 40 places and shows 40%.
  const int shownValue = std::clamp(value_, 0, maximum_);
  const int filled = maximum_ > 0 ? shownValue * kWidth / maximum_ : kWidth;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kWidth - filled), '-');
  std::fprintf(out_, "\rbinding [%s] %3d%%", bar.c_str(), maximum_ > 0 ? shownValue * 100 / maximum_ : 100);
  std::fflush(out_);
}

void ProgressBar::suspend() {
  if (!shown_) return;
  // Returns to the line's start and erases it; shown_ stays true, so that resume() can draw again.
  std::fputs("\r\033[K", out_);
  std::fflush(out_);
}
