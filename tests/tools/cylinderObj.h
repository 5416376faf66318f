#pragma once
// A closed cylinder whose side is smooth (one vn per vertex, shared by the quads around it) and whose caps
// are hard (one vn each, used by every corner of the cap), straight or bent, and its normals worked out
// here on their own: what a deformed mesh's recomputed normals are checked against.
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace quil::test {

using Point = std::array<double, 3>;

struct Corner {
  int vertex;
  int normal;
};

struct Cylinder {
  static constexpr int kAround = 24;
  static constexpr int kRings = 13;
  static constexpr double kLength = 4.0;

  /// the straight cylinder's points and normals; one normal more at the end that no corner uses
  std::vector<Point> points;
  std::vector<Point> normals;
  std::vector<std::vector<Corner>> faces;

  Cylinder() {
    for (int ring = 0; ring < kRings; ++ring) {
      for (int k = 0; k < kAround; ++k) {
        const double angle = 2 * std::numbers::pi * k / kAround;
        points.push_back({std::cos(angle), std::sin(angle), kLength * ring / (kRings - 1)});
        normals.push_back({std::cos(angle), std::sin(angle), 0.0});
      }
    }
    for (int ring = 0; ring + 1 < kRings; ++ring) {
      for (int k = 0; k < kAround; ++k) {
        const int a = ring * kAround + k, b = ring * kAround + (k + 1) % kAround;
        faces.push_back({{a, a}, {b, b}, {b + kAround, b + kAround}, {a + kAround, a + kAround}});
      }
    }
    const int bottom = static_cast<int>(normals.size()), top = bottom + 1;
    normals.push_back({0.0, 0.0, -1.0});
    normals.push_back({0.0, 0.0, 1.0});
    normals.push_back({0.0, 1.0, 0.0});
    faces.emplace_back();
    faces.emplace_back();
    for (int k = 0; k < kAround; ++k) {
      faces[faces.size() - 2].push_back({kAround - 1 - k, bottom});
      faces.back().push_back({(kRings - 1) * kAround + k, top});
    }
  }

  /// The points bent by a quarter turn about an axis along y, the bottom cap staying in place.
  std::vector<Point> bent(double turn = std::numbers::pi / 2) const {
    const double radius = kLength / turn;
    std::vector<Point> moved;
    for (const Point& p : points) {
      const double angle = p[2] / radius, arm = radius - p[0];
      moved.push_back({radius - arm * std::cos(angle), p[1], arm * std::sin(angle)});
    }
    return moved;
  }

  /// An OBJ of these points with the straight cylinder's normals, one vt per vertex.
  std::string obj(const std::vector<Point>& at) const {
    std::ostringstream o;
    o.precision(17);
    o << "# cylinder\n";
    for (const Point& p : at) o << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << "\n";
    for (int ring = 0; ring < kRings; ++ring) {
      for (int k = 0; k < kAround; ++k) o << "vt " << (k + 0.5) / kAround << ' ' << (ring + 0.5) / kRings << "\n";
    }
    for (const Point& n : normals) o << "vn " << n[0] << ' ' << n[1] << ' ' << n[2] << "\n";
    o << "s 1\n";
    for (const auto& face : faces) {
      o << "f";
      for (const Corner& c : face) o << ' ' << c.vertex + 1 << '/' << c.vertex + 1 << '/' << c.normal + 1;
      o << "\n";
    }
    return o.str();
  }

  /// Each normal from these points, summing Newell's components (y_i - y_j)(z_i + z_j), ... over each
  /// face that uses it once; {0, 0, 0} for one that no face uses.
  std::vector<Point> normalsAt(const std::vector<Point>& at) const {
    std::vector<Point> sums(normals.size(), Point{0.0, 0.0, 0.0});
    for (const auto& face : faces) {
      Point n{0.0, 0.0, 0.0};
      for (std::size_t k = 0; k < face.size(); ++k) {
        const Point& p = at[static_cast<std::size_t>(face[k].vertex)];
        const Point& q = at[static_cast<std::size_t>(face[(k + 1) % face.size()].vertex)];
        n[0] += (p[1] - q[1]) * (p[2] + q[2]);
        n[1] += (p[2] - q[2]) * (p[0] + q[0]);
        n[2] += (p[0] - q[0]) * (p[1] + q[1]);
      }
      std::vector<bool> added(normals.size(), false);
      for (const Corner& c : face) {
        if (added[static_cast<std::size_t>(c.normal)]) continue;
        added[static_cast<std::size_t>(c.normal)] = true;
        for (int axis = 0; axis < 3; ++axis) sums[static_cast<std::size_t>(c.normal)][axis] += n[axis];
      }
    }
    for (Point& n : sums) {
      const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (length > 0) n = {n[0] / length, n[1] / length, n[2] / length};
    }
    return sums;
  }
};

/// The vn lines of an OBJ text, in order, and their three numbers.
inline std::vector<std::string> normalLines(const std::string& obj) {
  std::vector<std::string> lines;
  std::istringstream in(obj);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("vn ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

inline Point numbersOf(const std::string& line) {
  std::istringstream in(line.substr(line.find(' ')));
  Point p{};
  in >> p[0] >> p[1] >> p[2];
  return p;
}

/// The v lines' positions of an OBJ text, in order.
inline std::vector<Point> positionsOf(const std::string& obj) {
  std::vector<Point> points;
  std::istringstream in(obj);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("v ", 0) == 0) points.push_back(numbersOf(line));
  }
  return points;
}

}  // namespace quil::test
