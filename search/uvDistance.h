#pragma once

#include <cmath>

namespace quil::detail {

/// UV distance from a target UV position to the point, rounded to single precision at every step.
/// Every search computes distances through this one expression, so that all agree to the bit.
/// @param[in] u, v  target UV position
/// @param[in] pointU, pointV  UV position searched for
inline float uvDistance(float u, float v, float pointU, float pointV) {
  const float du = u - pointU;
  const float dv = v - pointV;
  return std::sqrt(du * du + dv * dv);
}

}  // namespace quil::detail
