#include "io/parseNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace quil::io {

namespace {

// from_chars rejects a leading '+', which writers of text formats do emit.
std::string_view dropPlus(std::string_view token)
{
  if (token.size() > 1 && token[0] == '+' && token[1] != '+' && token[1] != '-') token.remove_prefix(1);
  return token;
}

// An out-of-range result is either an overflow or an underflow; a wider type tells which.
bool underflows(std::string_view token)
{
  long double wide = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), wide);
  return ec == std::errc() && end == token.data() + token.size() && std::fabs(wide) < 1.0L;
}

template <class T>
NumberStatus parseNumber(std::string_view token, T& value)
{
  token = dropPlus(token);
  const char* const last = token.data() + token.size();
  T parsed{};
  const auto [end, ec] = std::from_chars(token.data(), last, parsed);
  if (end != last || token.empty()) return NumberStatus::notANumber;
  if (ec == std::errc::result_out_of_range) {
    if (!underflows(token)) return NumberStatus::notFinite;
    value = token[0] == '-' ? -T(0) : T(0);
    return NumberStatus::ok;
  }
  if (ec != std::errc()) return NumberStatus::notANumber;
  if (!std::isfinite(parsed)) return NumberStatus::notFinite;
  value = parsed;
  return NumberStatus::ok;
}

}  // namespace

NumberStatus parseDouble(std::string_view token, double& value) { return parseNumber(token, value); }

NumberStatus parseFloat(std::string_view token, float& value) { return parseNumber(token, value); }

}  // namespace quil::io
