/*
 * Splits the argument at its first colon and reads each side as a complete integer before
 * comparing the two.
 */
#include "tools/io/frameRange.h"

#include <charconv>
#include <system_error>

#include "tools/io/textScan.h"

namespace quil::io {

namespace {

bool parseInt(std::string_view text, int& value) {
  const char* const last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value);
  // Requiring the parse to reach the end refuses trailing text: "1:2:3" fails because its second
  // part, "2:3", stops at the colon.
  return !text.empty() && ec == std::errc() && end == last;
}

}  // namespace

std::optional<std::pair<int, int>> parseFrameRange(std::string_view text, std::string& error) {
  const std::size_t colon = text.find(':');
  int first = 0;
  int last = 0;
  if (colon == std::string_view::npos || !parseInt(text.substr(0, colon), first) ||
      !parseInt(text.substr(colon + 1), last)) {
    error = "--frames: expected A:B with two integers, got " + quoteToken(text);
    return std::nullopt;
  }
  // Equal ends pass, so "7:7" is a range of one frame.
  if (first > last) {
    error = "--frames: first frame " + std::to_string(first) + " is after last frame " + std::to_string(last);
    return std::nullopt;
  }
  return std::pair{first, last};
}

}  // namespace quil::io
