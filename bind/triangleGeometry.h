#pragma once

#include <array>
#include <cmath>

namespace quil::bind::detail {

using Vec3 = std::array<double, 3>;
using Barycentric = std::array<double, 3>;

/// Barycentric coordinates of (px, py) in the UV triangle a, b, c, which must have some area.
/// Each is the area of the sub-triangle opposite its corner, over their sum: a point on an edge
/// gets an exact 0 for the corner across, which 1 - wb - wc would not give.
inline Barycentric barycentric2(double px, double py, double ax, double ay, double bx, double by, double cx,
                                double cy) {
  const double wa = (bx - px) * (cy - py) - (by - py) * (cx - px);
  const double wb = (cx - px) * (ay - py) - (cy - py) * (ax - px);
  const double wc = (ax - px) * (by - py) - (ay - py) * (bx - px);
  const double sum = (wa + wb) + wc;
  return {wa / sum, wb / sum, wc / sum};
}

/// Nearest point of the UV triangle a, b, c to p (p outside it), as barycentric coordinates, and
/// its squared distance.
inline Barycentric nearestOnTriangle2(double px, double py, double ax, double ay, double bx, double by, double cx,
                                      double cy, double& distance2) {
  const double x[3] = {ax, bx, cx};
  const double y[3] = {ay, by, cy};
  Barycentric best{1.0, 0.0, 0.0};
  distance2 = INFINITY;
  for (int e = 0; e < 3; ++e) {
    const int i = e, j = (e + 1) % 3;
    const double dx = x[j] - x[i], dy = y[j] - y[i];
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((px - x[i]) * dx + (py - y[i]) * dy) / length2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double qx = x[i] + t * dx - px, qy = y[i] + t * dy - py;
    const double d2 = qx * qx + qy * qy;
    if (d2 < distance2) {
      distance2 = d2;
      best = {0.0, 0.0, 0.0};
      best[i] = 1.0 - t;
      best[j] = t;
    }
  }
  return best;
}

inline Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

/// Nearest point of the 3D triangle a, b, c (of some area) to p, as barycentric coordinates,
/// by the region of the triangle's plane that p projects into.
inline Barycentric nearestOnTriangle3(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
  const double d1 = dot(ab, ap), d2 = dot(ac, ap);
  if (d1 <= 0.0 && d2 <= 0.0) {
    return {1.0, 0.0, 0.0};
  }
  const Vec3 bp = sub(p, b);
  const double d3 = dot(ab, bp), d4 = dot(ac, bp);
  if (d3 >= 0.0 && d4 <= d3) {
    return {0.0, 1.0, 0.0};
  }
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
    const double t = d1 / (d1 - d3);
    return {1.0 - t, t, 0.0};
  }
  const Vec3 cp = sub(p, c);
  const double d5 = dot(ab, cp), d6 = dot(ac, cp);
  if (d6 >= 0.0 && d5 <= d6) {
    return {0.0, 0.0, 1.0};
  }
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
    const double t = d2 / (d2 - d6);
    return {1.0 - t, 0.0, t};
  }
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
    const double t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return {0.0, 1.0 - t, t};
  }
  const double sum = va + vb + vc;
  const double v = vb / sum, w = vc / sum;
  return {(1.0 - v) - w, v, w};
}

/// Squared distance between two points.
inline double distance2(const Vec3& a, const Vec3& b) {
  const Vec3 d = sub(a, b);
  return dot(d, d);
}

}  // namespace quil::bind::detail
