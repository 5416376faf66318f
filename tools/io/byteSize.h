#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quil::io {

/// Reads a size given on the command line: a whole number of bytes, or one followed by K, M, G or T
/// (also KiB, MiB, GiB, TiB), each 1024 times the one before. Zero and sizes past 2^62 are refused.
/// @param[in] text  the argument, such as "4G" or "1048576"
/// @return the size in bytes, or nothing
std::optional<std::uint64_t> parseByteSize(std::string_view text);

}  // namespace quil::io
