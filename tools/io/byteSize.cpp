/*
 * Reads the leading digits of a size argument, then turns the unit after them into a shift.
 */
#include "tools/io/byteSize.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace quil::io {

std::optional<std::uint64_t> parseByteSize(std::string_view text) {
  std::uint64_t value = 0;
  const char* const last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  std::string_view unit(end, static_cast<std::size_t>(last - end));
  // A bare "iB" is too short to count as binary, so it stays whole and is refused below.
  const bool binary = unit.size() == 3 && unit.ends_with("iB");
  if (binary) unit.remove_suffix(2);
  int shift = 0;
  if (unit == "K") {
    shift = 10;
  } else if (unit == "M") {
    shift = 20;
  } else if (unit == "G") {
    shift = 30;
  } else if (unit == "T") {
    shift = 40;
  } else if (!unit.empty() || binary) {
    return std::nullopt;
  }
  constexpr std::uint64_t kLargest = std::uint64_t{1} << 62;
  // Shifting the limit down instead of the value up avoids overflow: "4G" compares 4 with 2^32.
  if (value == 0 || value > (kLargest >> shift)) return std::nullopt;
  return value << shift;
}

}  // namespace quil::io
