#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

/// A name for an error message, quoted whole: a path the user gave. Control characters are shown as \xNN.
inline std::string quoteWhole(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  quoted.push_back('\'');
  return quoted;
}

/// A token of file content for an error message: quoted and cut short, so a long run of bytes cannot flood
/// the log; bytes from the file reach a terminal, so control characters are shown as \xNN.
inline std::string quoteToken(std::string_view token) {
  constexpr std::size_t kLongest = 40;
  std::string quoted = quoteWhole(token.substr(0, kLongest));
  if (token.size() > kLongest) quoted.insert(quoted.size() - 1, "...");
  return quoted;
}

}  // namespace quil::io
