#pragma once

#include <bit>
#include <cstdint>

namespace quil::detail {

/// A target vertex at its UV position.
struct UvPoint {
  float u;
  float v;
  int32_t vertex;
};

/// One integer ordering neighbours by (distance, vertex index): distances are never negative
/// nor -0, so their bit patterns sort as the values do.
inline uint64_t neighborKey(float distance, int32_t vertex) {
  return (static_cast<uint64_t>(std::bit_cast<uint32_t>(distance)) << 32) | static_cast<uint32_t>(vertex);
}

inline float keyDistance(uint64_t key) { return std::bit_cast<float>(static_cast<uint32_t>(key >> 32)); }

inline int32_t keyVertex(uint64_t key) { return static_cast<int32_t>(static_cast<uint32_t>(key)); }

/// Largest exact UV offset a point can have from the query point and still come out at a single
/// precision distance of at most `distance`. Rounding of a distance (each step within 2^-24
/// relative) and underflow of tiny squares (a distance below about 4e-23 may come out 0) make a
/// point seem nearer than it is; both margins are far wider than that.
inline double farthestReach(float distance) {
  constexpr double kRelativeMargin = 1e-5;
  constexpr double kAbsoluteMargin = 1e-20;
  return (static_cast<double>(distance) + kAbsoluteMargin) / (1.0 - kRelativeMargin);
}

}  // namespace quil::detail
