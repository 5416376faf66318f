/*
 * Finds the one frame field of a path pattern by scanning for '%' and splices the frame number in
 * its place. Checking and formatting share the same scan, so they accept the same patterns.
 * Formatting scans again by itself and needs no earlier check.
 */
#include "tools/io/framePattern.h"

#include <charconv>
#include <cstdlib>

#include "tools/io/textScan.h"

namespace quil::io {

namespace {

// Where the frame field sits in a pattern and how wide it pads.
struct FrameField {
  // Offsets into the pattern, end being one past the 'd'; a width of 0 means no padding.
  std::size_t begin = 0;
  std::size_t end = 0;
  int width = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool findFrameField(std::string_view pattern, FrameField& field, std::string& error) {
  bool found = false;
  for (std::size_t at = pattern.find('%'); at != std::string_view::npos; at = pattern.find('%', at)) {
    const std::string_view rest = pattern.substr(at);
    FrameField here{at, at, 0};
    if (rest.size() >= 2 && rest[1] == 'd') {
      here.end = at + 2;
    } else if (rest.size() >= 4 && rest[1] == '0' && isDigit(rest[2]) && rest[2] != '0' && rest[3] == 'd') {
      here.end = at + 4;
      here.width = rest[2] - '0';
    } else {
      // "%%", "%4d", "%00d" and a '%' at the very end all land here.
      error = quoteWhole(pattern) + ": " + quoteToken(rest.substr(0, 4)) +
              " is not a frame field; use %d or %0Nd with N from 1 to 9";
      return false;
    }
    if (found) {
      error = quoteWhole(pattern) + ": more than one frame field";
      return false;
    }
    found = true;
    field = here;
    // Resuming after the field lets the loop see a second '%', which is then refused as malformed
    // or as one field too many.
    at = here.end;
  }
  if (!found) {
    error = quoteWhole(pattern) + ": no frame field (%d or %0Nd) for the frame number";
    return false;
  }
  return true;
}

}  // namespace

bool checkFramePattern(std::string_view pattern, std::string& error) {
  FrameField field;
  return findFrameField(pattern, field, error);
}

std::string formatFrame(std::string_view pattern, int frame) {
  FrameField field;
  std::string ignored;
  if (!findFrameField(pattern, field, ignored)) return {};
  char digits[16];
  // Widened before the absolute value is taken, because the magnitude of the lowest int does not
  // fit an int.
  const long long magnitude = std::llabs(static_cast<long long>(frame));
  char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const int digitCount = static_cast<int>(digitsEnd - digits);
  // As printf does, the sign counts toward the width and the zeros go after it.
  const int sign = frame < 0 ? 1 : 0;
  // "%04d" with -12 gives 4 - 1 - 2 = 1 zero, so "-012"; with 12345 the result is -1 and the
  // number is written whole.
  const int zeros = field.width - sign - digitCount;

  std::string path(pattern.substr(0, field.begin));
  if (sign != 0) path.push_back('-');
  if (zeros > 0) path.append(static_cast<std::size_t>(zeros), '0');
  path.append(digits, digitsEnd);
  path.append(pattern.substr(field.end));
  return path;
}

}  // namespace quil::io
