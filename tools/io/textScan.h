#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/quoteToken.h"

namespace quil::io {

/// Whether c separates tokens within a line (space, tab, vertical tab, form feed, carriage return).
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

/// Cuts the next line off text.
/// @param[in]     text  the whole text
/// @param[in,out] pos   where the line starts; moved past its line end
/// @return the line without its "\n" or "\r\n"
inline std::string_view nextLine(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos) {
    end = text.size();
    pos = end;
  } else {
    pos = end + 1;
  }
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

/// Cuts the next blank-separated token off a line.
/// @param[in]     line  one line
/// @param[in,out] pos   where to look from; moved past the token
/// @return the token, empty when the line has no more
inline std::string_view nextToken(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && !isBlank(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

/// The text without leading and trailing blanks.
inline std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

/// A count with its noun, for messages: "1 vertex", "8 vertices".
inline std::string counted(std::size_t n, const char* singular, const char* plural) {
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

/// Names and tokens in messages are quoted as everywhere else (common/quoteToken.h).
using quil::common::quoteToken;
using quil::common::quoteWhole;

}  // namespace quil::io
