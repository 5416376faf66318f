/*
 * Copies text byte by byte, doubling backslashes so that an escaped line feed stays distinct from
 * a typed backslash and n.
 */
#include "io/escapeLogText.h"

namespace quil::io {

std::string escapeLogText(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace quil::io
