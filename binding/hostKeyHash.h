#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "binding/bindingFile.h"
#include "binding/bindingKey.h"
#include "common/checksum.h"

/// hostBindingKey worked out a value at a time, so that a mesh read from the host need not be held whole
/// while its key is: for BASE and then PRE, its vertex count, face counts, face vertex lists, the UV at each
/// corner and (when the method covers them) its positions, each in turn; then key(). The bytes go to FNV-1a
/// a few thousand at a time, the same bytes in the same order as hashed one value at a time.
class HostKeyHash {
 public:
  void vertexCount(std::size_t n) { word(n); }
  /// A list of ints: each value's bytes as the list holds them, then its length.
  template <class List>
  void intList(const List& list, std::size_t length) {
    for (std::size_t k = 0; k < length; ++k) {
      const std::int32_t value = list[static_cast<unsigned int>(k)];
      if (used_ + sizeof value > sizeof buffer_) flush();
      std::memcpy(buffer_ + used_, &value, sizeof value);
      used_ += sizeof value;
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
    if (used_ + 8 > sizeof buffer_) flush();
    for (int k = 0; k < 8; ++k, value >>= 8) buffer_[used_++] = static_cast<char>(value & 0xffu);
  }
  void flush() {
    h_ = quil::common::fnv1a64(std::string_view(buffer_, used_), h_);
    used_ = 0;
  }

  std::uint64_t h_ = keyParts::kSeed;
  std::size_t used_ = 0;
  char buffer_[4096];
};
