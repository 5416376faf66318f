/*
 * Holds three public doubles, zero unless given; the constructor stores them without normalising.
 */
#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// A direction in 3D.
class MVector {
 public:
  MVector() = default;
  MVector(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

QUIL_API_NAMESPACE_CLOSE
