/*
 * Builds the whole table in one string, with one helper for integers and one for weights appending
 * each field in place.
 */
#include "tools/io/correspondenceCsv.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace quil::io {

namespace {

void appendInt(std::string& out, long long value) {
  // The longest 64-bit value takes 20 characters with its minus sign, so to_chars has room.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendWeight(std::string& out, float weight) {
  char digits[32];
  const int length = std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(weight));
  // snprintf returns the length it wanted, or a negative value on error, so the length is capped
  // at the characters the buffer can hold.
  if (length > 0) out.append(digits, std::min(static_cast<std::size_t>(length), sizeof digits - 1));
}

}  // namespace

std::string correspondenceCsv(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b,
                              const std::vector<std::int32_t>& c, const std::vector<float>& wa,
                              const std::vector<float>& wb, const std::vector<float>& wc) {
  // The shortest length bounds the loop, which keeps every subscript below inside its list.
  const std::size_t rows = std::min({a.size(), b.size(), c.size(), wa.size(), wb.size(), wc.size()});
  std::string out = "index,a,b,c,wa,wb,wc\n";
  out.reserve(out.size() + rows * 64);
  for (std::size_t i = 0; i < rows; ++i) {
    appendInt(out, static_cast<long long>(i));
    for (const std::int32_t point : {a[i], b[i], c[i]}) {
      out.push_back(',');
      appendInt(out, point);
    }
    for (const float weight : {wa[i], wb[i], wc[i]}) {
      out.push_back(',');
      appendWeight(out, weight);
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace quil::io
