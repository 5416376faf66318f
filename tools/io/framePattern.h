#pragma once

#include <string>
#include <string_view>

namespace quil::io {

/// Checks a path pattern for a frame sequence: it must hold exactly one frame field, `%d` or `%0Nd`
/// with N from 1 to 9, and no other `%` (not even `%%`).
/// @param[in]  pattern  path pattern such as "shot.%04d.obj"
/// @param[out] error    the reason when the pattern is refused
/// @return true when the pattern can be formatted
bool checkFramePattern(std::string_view pattern, std::string& error);

/// Puts a frame number into a pattern's frame field, as printf would (%04d of -5 gives "-005").
/// No printf-family call sees the pattern.
/// @param[in] pattern  a pattern that passes checkFramePattern
/// @param[in] frame    frame number
/// @return the path for that frame; empty when the pattern does not pass checkFramePattern
std::string formatFrame(std::string_view pattern, int frame);

}  // namespace quil::io
