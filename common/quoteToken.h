#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quil::common {

/// A name for an error message, quoted whole: a path the user gave. It reaches a terminal: control
/// characters are shown as \xNN.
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

/// A token of file content for an error message: quoted as quoteWhole does and cut short, so that a long
/// run of bytes cannot flood the log.
inline std::string quoteToken(std::string_view token) {
  constexpr std::size_t kLongest = 40;
  std::string quoted = quoteWhole(token.substr(0, kLongest));
  if (token.size() > kLongest) quoted.insert(quoted.size() - 1, "...");
  return quoted;
}

}  // namespace quil::common
