#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quil::common {

/// A token for an error message: quoted and cut short, so a long run of bytes cannot flood the log.
inline std::string quoteToken(std::string_view token) {
  constexpr std::size_t kLongest = 40;
  std::string quoted = "'";
  // Bytes from the file reach a terminal: control characters are shown as \xNN.
  for (char c : token.substr(0, kLongest)) {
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
  if (token.size() > kLongest) quoted.append("...");
  quoted.push_back('\'');
  return quoted;
}

}  // namespace quil::common
