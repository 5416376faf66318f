/*
 * Walks an OBJ text from its start, counting lines and faces together, to turn a face number into
 * a line number.
 */
#include "tools/io/objFaceLine.h"

#include "tools/io/textScan.h"

namespace quil::io {

std::size_t objFirstLineStart(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

std::size_t objFaceLine(std::string_view text, std::size_t face) {
  std::size_t pos = objFirstLineStart(text);
  std::size_t number = 0;
  std::size_t facesSeen = 0;
  while (pos < text.size()) {
    const std::string_view line = nextLine(text, pos);
    ++number;
    const std::string_view code = line.substr(0, line.find('#'));
    std::size_t at = 0;
    // The count rises only on f lines, as && skips it elsewhere; face 0 matches the first.
    if (nextToken(code, at) == "f" && facesSeen++ == face) return number;
  }
  return 0;
}

}  // namespace quil::io
