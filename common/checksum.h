#pragma once

#include <cstdint>
#include <string_view>

namespace quil::common {

/// The FNV-1a 64-bit offset basis.
inline constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;

/// 64-bit FNV-1a of the bytes: the checksum that binding files and saved scenes end with.
/// @param[in] bytes  what the checksum covers
/// @param[in] basis  the starting value; saved scenes have always used another one than the standard
/// @return the hash
std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t basis = kFnvOffsetBasis);

}  // namespace quil::common
