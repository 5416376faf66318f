/*
 * Turns a whole text token into a finite double or float, telling text that is no number from a
 * number too large to hold. The public functions share one template, which leaves the caller's
 * value untouched unless it returns ok.
 */
#include "tools/io/parseNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace quil::io {

namespace {

// from_chars rejects a leading '+', which writers of text formats do emit.
std::string_view dropPlus(std::string_view token) {
  // "+5" becomes "5", but "+-5" keeps its plus so that from_chars still refuses it.
  if (token.size() > 1 && token[0] == '+' && token[1] != '+' && token[1] != '-') token.remove_prefix(1);
  return token;
}

// An out-of-range result is either an overflow or an underflow: the decimal
// exponent of the first significant digit tells which, however far out it is.
bool underflows(std::string_view token) {
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) token.remove_prefix(1);
  const std::size_t e = token.find_first_of("eE");
  const std::string_view mantissa = token.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = token.substr(e + 1);
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    // The exponent overflows even long long, so its sign alone decides.
    if (ec == std::errc::result_out_of_range) return !digits.empty() && digits[0] == '-';
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  }
  // Where the first significant digit stands relative to the decimal point.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  long long position = 0;
  bool found = false;
  for (std::size_t k = 0; k < mantissa.size() && !found; ++k) {
    if (k == point) continue;
    if (mantissa[k] >= '1' && mantissa[k] <= '9') {
      // The digit's power of ten is position - 1: in "0.001" the 1 gives -2, hence 10^-3. With
      // "e-400" the exponent is below 3, an underflow.
      position = k < point ? static_cast<long long>(point - k) : -static_cast<long long>(k - point - 1);
      found = true;
    }
  }
  return !found || exponent < -position + 1;
}

template <class T>
NumberStatus parseNumber(std::string_view token, T& value) {
  token = dropPlus(token);
  const char* const last = token.data() + token.size();
  T parsed{};
  const auto [end, ec] = std::from_chars(token.data(), last, parsed);
  // Checked before the range, so "1e999x" is notANumber rather than notFinite.
  if (end != last || token.empty()) return NumberStatus::notANumber;
  if (ec == std::errc::result_out_of_range) {
    if (!underflows(token)) return NumberStatus::notFinite;
    // Too small to represent counts as zero, keeping the sign.
    value = token[0] == '-' ? -T(0) : T(0);
    return NumberStatus::ok;
  }
  if (ec != std::errc()) return NumberStatus::notANumber;
  // from_chars accepts "inf" and "nan" as text.
  if (!std::isfinite(parsed)) return NumberStatus::notFinite;
  value = parsed;
  return NumberStatus::ok;
}

}  // namespace

NumberStatus parseDouble(std::string_view token, double& value) { return parseNumber(token, value); }

// Parsed directly as float, so "1e39" is notFinite here though parseDouble takes it.
NumberStatus parseFloat(std::string_view token, float& value) { return parseNumber(token, value); }

// Both kinds of failure give nullopt; an underflow still gives zero.
std::optional<float> parseFloatArg(std::string_view text) {
  float value = 0.0f;
  if (parseFloat(text, value) != NumberStatus::ok) return std::nullopt;
  return value;
}

}  // namespace quil::io
