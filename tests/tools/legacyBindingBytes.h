#pragma once
// Binding files as builds before format version 3 wrote them, for the tests that older files still load.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quil::test {

/// (logical index, raw 32-bit value) elements of one stored array.
using LegacyArray = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

/// The bytes of a version 1 or 2 file: "QUILBIND", version, base and target counts, six element counts,
/// the mesh key (version 2 only), the elements of pointsA..weightsC, a 64-bit FNV-1a of all before.
inline std::string legacyBindingBytes(std::uint32_t version, std::uint32_t baseCount, std::uint32_t targetCount,
                                      std::uint64_t meshKey, const std::vector<LegacyArray>& arrays) {
  std::string out = "QUILBIND";
  const auto put32 = [&out](std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<char>((v >> s) & 0xffu));
  };
  const auto put64 = [&out](std::uint64_t v) {
    for (int s = 0; s < 64; s += 8) out.push_back(static_cast<char>((v >> s) & 0xffu));
  };
  put32(version);
  put32(baseCount);
  put32(targetCount);
  for (std::size_t k = 0; k < 6; ++k) put32(k < arrays.size() ? static_cast<std::uint32_t>(arrays[k].size()) : 0u);
  if (version >= 2) put64(meshKey);
  for (const LegacyArray& array : arrays) {
    for (const auto& [index, value] : array) {
      put32(index);
      put32(value);
    }
  }
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : out) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  put64(hash);
  return out;
}

}  // namespace quil::test
