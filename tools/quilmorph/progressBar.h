#pragma once
#include <cstdio>
#include <string>

#include <quilhost/hostEvent.h>

/// Draws a first build's progress as a terminal bar, from the host's progress
/// events (201600) or its progressWindow commands (201502).
class ProgressBar {
 public:
  explicit ProgressBar(std::FILE* out) : out_(out) {}
  void onEvent(const quilhost::HostEvent& event);
  /// Clears the bar so that a line can be printed; resume draws it again.
  void suspend();
  void resume() { draw(); }

 private:
  void draw();
  std::FILE* out_;
  bool shown_ = false;
  int value_ = 0;
  int maximum_ = 25;
};
