#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace quil {

/// One point's binding: three target vertices and the barycentric weights of the point on their triangle,
/// as the node's six stored arrays (pointsA, pointsB, pointsC, weightsA, weightsB, weightsC) hold it;
/// "unbound" (all indices -1, all weights NaN) when the point keeps its position. The search, the
/// binders, the binding file and the node all speak of a binding in this one record.
struct Correspondence {
  /// target vertex indices; all -1 when unbound
  std::int32_t a = -1, b = -1, c = -1;
  /// single-precision weights, as the stored arrays hold them; all NaN when unbound
  float wa = std::numeric_limits<float>::quiet_NaN();
  float wb = std::numeric_limits<float>::quiet_NaN();
  float wc = std::numeric_limits<float>::quiet_NaN();

  /// A point without data: the node keeps its position.
  bool bound() const { return a >= 0; }
  /// Bit for bit, so that unbound points compare equal and -0 is not 0.
  bool operator==(const Correspondence& o) const {
    return a == o.a && b == o.b && c == o.c && std::bit_cast<std::uint32_t>(wa) == std::bit_cast<std::uint32_t>(o.wa) &&
           std::bit_cast<std::uint32_t>(wb) == std::bit_cast<std::uint32_t>(o.wb) &&
           std::bit_cast<std::uint32_t>(wc) == std::bit_cast<std::uint32_t>(o.wc);
  }
};

}  // namespace quil
