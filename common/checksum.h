#pragma once

#include <cstdint>
#include <string_view>

namespace quil::common {

/// 64-bit FNV-1a of the bytes: the checksum that binding files and saved scenes end with.
/// @param[in] bytes  what the checksum covers
/// @return the hash
std::uint64_t fnv1a64(std::string_view bytes);

}  // namespace quil::common
