#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "binding/bindingFile.h"
#include "binding/bindingKey.h"
#include "common/checksum.h"

/// hostBindingKey worked out a value at a time, so that a mesh read from the host need not be held whole
/// while its key is: for BASE and then PRE, its vertex count, face counts, face vertex lists, the UV at each
/// corner and (when the method covers them) its positions, each in turn; then key(). FNV-1a over the same
/// bytes in the same order as whole lists give.
class HostKeyHash {
 public:
  void vertexCount(std::size_t n) { word(n); }
  /// A list of ints: each value's bytes as the list holds them, then its length. The values are hashed
  /// straight from a contiguous list, and gathered a chunk at a time from any other.
  template <class List>
  void intList(const List& list, std::size_t length) {
    if constexpr (requires { list.data(); }) {
      h_ = quil::common::fnv1a64(
          std::string_view(reinterpret_cast<const char*>(list.data()), length * sizeof(std::int32_t)), h_);
    } else {
      constexpr std::size_t kChunk = 1024;
      std::int32_t chunk[kChunk];
      for (std::size_t at = 0; at < length; at += kChunk) {
        const std::size_t count = std::min(kChunk, length - at);
        for (std::size_t k = 0; k < count; ++k) chunk[k] = list[static_cast<unsigned int>(at + k)];
        h_ = quil::common::fnv1a64(std::string_view(reinterpret_cast<const char*>(chunk), count * sizeof(std::int32_t)),
                                   h_);
      }
    }
    word(length);
  }
  /// The UV at a corner by value.
  void cornerUv(float u, float v) {
    word(uint64_t{std::bit_cast<uint32_t>(u)} | uint64_t{std::bit_cast<uint32_t>(v)} << 32);
  }
  /// A corner without a UV: two NaNs.
  void cornerWithoutUv() {
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    cornerUv(kNone, kNone);
  }
  /// One coordinate of a position, in single precision.
  void position(double x) { word(std::bit_cast<uint32_t>(static_cast<float>(x))); }
  /// The key of the meshes fed so far, for a binding by this method.
  std::uint64_t key(quil::io::BindingMethod method);

 private:
  // The 8 bytes of a value, lowest first.
  void word(std::uint64_t value) {
    char bytes[8];
    for (int k = 0; k < 8; ++k, value >>= 8) bytes[k] = static_cast<char>(value & 0xffu);
    h_ = quil::common::fnv1a64(std::string_view(bytes, sizeof bytes), h_);
  }

  std::uint64_t h_ = keyParts::kSeed;
};
