#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// A 4x4 transformation; the identity by default.
class MMatrix {
 public:
  MMatrix() = default;
  double operator()(unsigned int row, unsigned int col) const { return m[row][col]; }
  double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

QUIL_API_NAMESPACE_CLOSE
