#pragma once

#include <optional>
#include <string_view>

namespace quil::io {

/// Outcome of reading one decimal number.
enum class NumberStatus {
  ok,          ///< the whole text is a finite number
  notANumber,  ///< the text is not a decimal number, or has something after it
  notFinite,   ///< the text spells an infinity, a NaN or a value too large for the type
};

/// Reads a whole token as a double, rounded once to the nearest double.
/// Accepts an optional sign, decimals and exponents; a value too small for the type becomes a signed zero.
/// @param[in]  token  text of the number, without surrounding blanks
/// @param[out] value  the number; set only when the result is ok
NumberStatus parseDouble(std::string_view token, double& value);

/// Reads a whole token straight to a float, so the decimal is rounded once.
/// @param[in]  token  text of the number, without surrounding blanks
/// @param[out] value  the number; set only when the result is ok
NumberStatus parseFloat(std::string_view token, float& value);

/// Reads a command-line number such as the envelope: the whole text must be a finite decimal.
/// @param[in] text  the argument
/// @return the number rounded once to float, or nothing
std::optional<float> parseFloatArg(std::string_view text);

}  // namespace quil::io
