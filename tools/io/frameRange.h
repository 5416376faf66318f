#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quil::io {

/// Reads a frame range "A:B": two integers with A <= B.
/// @param[in]  text   the argument of --frames
/// @param[out] error  the reason when the range is refused
/// @return the first and last frame, both included, or nothing
std::optional<std::pair<int, int>> parseFrameRange(std::string_view text, std::string& error);

}  // namespace quil::io
