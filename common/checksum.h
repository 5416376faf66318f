#pragma once

#include <cstdint>
#include <string_view>

namespace quil::common {

/// The FNV-1a 64-bit offset basis.
inline constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;

/// Where a saved scene's checksum starts: the scene format's own value, not FNV's offset basis. Scenes
/// already saved carry checksums from it, so it stays.
inline constexpr std::uint64_t kSceneChecksumBasis = 1469598103934665603ull;

/// 64-bit FNV-1a of the bytes: the checksum that binding files and saved scenes end with, and the hash
/// of a binding's key. Inline, as the key hashes many short runs of bytes.
/// @param[in] bytes  what the hash covers
/// @param[in] basis  the starting value, or the hash so far to continue from
/// @return the hash
inline std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t basis = kFnvOffsetBasis) {
  std::uint64_t hash = basis;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace quil::common
