#pragma once

/// Whether a progress step falls on this point: with q = pointCount / 25
/// (truncated), a step falls where the geometry index equals q * stepCounter.
/// Under 25 points q is 0, so the single step falls on index 0.
inline bool progressStepDue(int geometryIndex, int pointCount, int stepCounter) {
  const long long q = pointCount / 25;
  return static_cast<long long>(geometryIndex) == q * stepCounter;
}
