/*
 * Cuts one polygon, wound either way, into triangles of corner numbers that keep its winding.
 * Triangles, convex outlines, outlines without a usable area and those above the corner limit take
 * a direct route; the rest are ear clipped on a shrinking ring of corner numbers. Multiplying each
 * turn by the orientation lets one set of sign tests serve both windings. With n corners, n at
 * least 3, each route appends n - 2 triangles, and the caller's vector is never cleared here.
 */
#include "bind/triangulatePolygon.h"

#include <cstddef>

namespace quil::bind::detail {

namespace {

// Twice the enclosed area, positive when counter-clockwise: the unit square gives 2, or -2 when
// reversed.
double signedArea2(std::span<const Point2> p) {
  double area = 0.0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    area += (p[j].x - p[i].x) * (p[j].y + p[i].y);
  }
  return area;
}

// All turns one way (or straight) and the boundary winds once: the edge directions change the
// sign of their x and of their y at most twice each around the polygon.
bool isConvex(std::span<const Point2> p, double orientation) {
  const std::size_t n = p.size();
  // Turn signs alone would accept a pentagram, which turns one way at each corner but winds twice.
  // Its x direction flips four times, against two for a square. Zero components are passed over so
  // that an axis-aligned edge does not count as a flip.
  int xFlips = 0, yFlips = 0;
  double lastDx = 0.0, lastDy = 0.0;
  double firstDx = 0.0, firstDy = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point2& a = p[i];
    const Point2& b = p[(i + 1) % n];
    const Point2& c = p[(i + 2) % n];
    if (cross(a, b, c) * orientation < 0.0) {
      return false;
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx != 0.0) {
      if (firstDx == 0.0) {
        firstDx = dx;
      } else if ((dx > 0.0) != (lastDx > 0.0)) {
        ++xFlips;
      }
      lastDx = dx;
    }
    if (dy != 0.0) {
      if (firstDy == 0.0) {
        firstDy = dy;
      } else if ((dy > 0.0) != (lastDy > 0.0)) {
        ++yFlips;
      }
      lastDy = dy;
    }
  }
  // Closes the loop by comparing the last direction with the first; without this the flip across
  // the starting corner would be missed.
  if (firstDx != 0.0 && (firstDx > 0.0) != (lastDx > 0.0)) {
    ++xFlips;
  }
  if (firstDy != 0.0 && (firstDy > 0.0) != (lastDy > 0.0)) {
    ++yFlips;
  }
  return xFlips <= 2 && yFlips <= 2;
}

bool same(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }

// Inside or on the boundary of the counter-clockwise (after orientation) triangle a, b, c.
bool touches(const Point2& a, const Point2& b, const Point2& c, const Point2& q, double orientation) {
  return cross(a, b, q) * orientation >= 0.0 && cross(b, c, q) * orientation >= 0.0 &&
         cross(c, a, q) * orientation >= 0.0;
}

void fan(std::span<const std::int32_t> ring, std::vector<LocalTriangle>& triangles) {
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
    triangles.push_back({ring[0], ring[i], ring[i + 1]});
  }
}

void fan(std::size_t n, std::vector<LocalTriangle>& triangles) {
  for (std::size_t i = 1; i + 1 < n; ++i) {
    triangles.push_back({0, static_cast<std::int32_t>(i), static_cast<std::int32_t>(i + 1)});
  }
}

}  // namespace

void triangulatePolygon(std::span<const Point2> corners, std::vector<LocalTriangle>& triangles) {
  const std::size_t n = corners.size();
  if (n == 3) {
    triangles.push_back({0, 1, 2});
    return;
  }
  const double area = signedArea2(corners);
  // A NaN area fails both comparisons and becomes 0, so it takes the fan. Fewer than three corners
  // also give 0, and the fan then adds nothing.
  const double orientation = area > 0.0 ? 1.0 : (area < 0.0 ? -1.0 : 0.0);
  if (orientation == 0.0 || isConvex(corners, orientation) || n > kMaxEarClippedCorners) {
    fan(n, triangles);
    return;
  }
  std::vector<std::int32_t> ring(n);
  for (std::size_t i = 0; i < n; ++i) {
    ring[i] = static_cast<std::int32_t>(i);
  }
  auto at = [&](std::size_t k) -> const Point2& { return corners[ring[k]]; };
  std::size_t start = 0;
  while (ring.size() > 3) {
    const std::size_t m = ring.size();
    // m is one past the last ring position and stands for "none found", for both ear and flat.
    std::size_t ear = m;
    std::size_t flat = m;
    for (std::size_t step = 0; step < m && ear == m; ++step) {
      const std::size_t i = (start + step) % m;
      const Point2& a = at((i + m - 1) % m);
      const Point2& b = at(i);
      const Point2& c = at((i + 1) % m);
      const double turn = cross(a, b, c) * orientation;
      if (turn == 0.0) {
        if (flat == m) {
          flat = i;
        }
        continue;
      }
      if (turn < 0.0) {
        continue;
      }
      bool blocked = false;
      for (std::size_t k = 0; k < m && !blocked; ++k) {
        if (k == i || k == (i + 1) % m || k == (i + m - 1) % m) {
          continue;
        }
        const Point2& q = at(k);
        // A corner repeated at the same place, as where an outline touches itself, would count as
        // on the boundary and block the ear, so it is ignored.
        if (same(q, a) || same(q, b) || same(q, c)) {
          continue;
        }
        blocked = touches(a, b, c, q, orientation);
      }
      if (!blocked) {
        ear = i;
      }
    }
    // A straight corner is clipped only when no true ear is left: its triangle has no area.
    const std::size_t clip = ear != m ? ear : flat;
    if (clip == m) {
      // With neither an ear nor a straight corner left, as a self-crossing outline can cause,
      // fanning the remaining ring guarantees the loop ends.
      fan(ring, triangles);
      return;
    }
    // For (0,0), (2,1), (4,0), (2,4), corner 1 is a dent; corner 0 is the first ear, giving 3, 0,
    // 1 and leaving 1, 2, 3. A fan from corner 0 would have cut across the dent.
    triangles.push_back({ring[(clip + m - 1) % m], ring[clip], ring[(clip + 1) % m]});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(clip));
    // After the erase this position holds the following corner, so the search resumes there; the
    // modulo wraps to 0 when the last entry was clipped.
    start = clip % ring.size();
  }
  triangles.push_back({ring[0], ring[1], ring[2]});
}

}  // namespace quil::bind::detail
