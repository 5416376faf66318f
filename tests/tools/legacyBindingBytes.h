#pragma once
// Binding files as builds before format version 4 wrote them, for the tests that older files still load.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <xxhash.h>

#include "binding/bindingFile.h"
#include "binding/objMesh.h"
#include "common/checksum.h"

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
  put64(quil::common::fnv1a64(out));
  return out;
}

/// The key those builds gave a binding: FNV-1a from 1469598103934665603 over the bytes of BASE's and then
/// TARGET's UVs as (u, v) pairs, faceCounts, faceVertices and faceUvs, each list followed by its length (8 bytes,
/// lowest first); for a face binding the bits of PRE's positions after them (8 bytes each, lowest first); 0 taken as 1.
inline std::uint64_t olderBindingKey(const io::ObjMesh& base, const io::ObjMesh& target, const io::ObjMesh* pre) {
  std::uint64_t h = 1469598103934665603ull;
  const auto byte = [&h](unsigned char b) {
    const char c = static_cast<char>(b);
    h = quil::common::fnv1a64(std::string_view(&c, 1), h);
  };
  const auto word = [&byte](std::uint64_t w) {
    for (int k = 0; k < 8; ++k, w >>= 8) byte(static_cast<unsigned char>(w & 0xffu));
  };
  const auto list = [&](const auto& values) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (std::size_t i = 0; i < values.size() * sizeof(values[0]); ++i) byte(bytes[i]);
    word(values.size());
  };
  for (const io::ObjMesh* m : {&base, &target}) {
    std::vector<float> uvs;  // as (u, v) pairs
    for (std::size_t k = 0; k < m->u.size(); ++k) uvs.insert(uvs.end(), {m->u[k], m->v[k]});
    list(uvs);
    list(m->faceCounts);
    list(m->faceVertices);
    list(m->faceUvs);
  }
  if (h == 0) h = 1;
  if (pre != nullptr) {
    for (const double x : pre->positions) {
      std::uint64_t bits;
      std::memcpy(&bits, &x, sizeof bits);
      word(bits);
    }
    if (h == 0) h = 1;
  }
  return h;
}

/// The bytes of a version 3 file: the layout of version 4, with the key as given.
inline std::string version3BindingBytes(io::StoredBinding binding, std::uint64_t meshKey) {
  binding.meshKey = meshKey;
  std::string bytes = io::encodeBinding(binding);
  bytes[8] = 3;
  const std::uint64_t checksum = XXH3_64bits(bytes.data(), bytes.size() - 8);
  for (std::size_t k = 0; k < 8; ++k) bytes[bytes.size() - 8 + k] = static_cast<char>((checksum >> (8 * k)) & 0xffu);
  return bytes;
}

}  // namespace quil::test
