#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// A position in homogeneous coordinates; w is 1 for positions.
class MPoint {
 public:
  MPoint() = default;
  MPoint(double px, double py, double pz, double pw = 1.0) : x(px), y(py), z(pz), w(pw) {}
  bool operator==(const MPoint& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 1.0;
};

QUIL_API_NAMESPACE_CLOSE
