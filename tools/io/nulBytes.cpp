#include "tools/io/nulBytes.h"

#include <algorithm>

namespace quil::io {

bool checkNoNulBytes(std::string_view text, const std::string& name, std::string& error) {
  const std::size_t at = text.find('\0');
  if (at == std::string_view::npos) return true;
  const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
  error = name + ":" + std::to_string(line) + ": line holds NUL bytes (not a text file)";
  return false;
}

}  // namespace quil::io
