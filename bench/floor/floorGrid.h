#pragma once
// A plain uniform grid over points in the plane, in float, answering "the k nearest points" by rings of
// cells around the query: the least a UV search needs to do per point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace floorgrid {

struct Neighbour {
  float distance2;
  std::int32_t index;
  bool operator<(const Neighbour& other) const {
    return distance2 != other.distance2 ? distance2 < other.distance2 : index < other.index;
  }
};

class Grid {
 public:
  /// @param[in] uv  u v per point
  explicit Grid(const std::vector<float>& uv) : uv_(uv) {
    const std::size_t n = uv.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
      lo_[0] = std::min(lo_[0], uv[2 * i]);
      lo_[1] = std::min(lo_[1], uv[2 * i + 1]);
      hi_[0] = std::max(hi_[0], uv[2 * i]);
      hi_[1] = std::max(hi_[1], uv[2 * i + 1]);
    }
    // About two points per cell.
    side_ = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n) / 2.0)));
    cell_[0] = std::max((hi_[0] - lo_[0]) / static_cast<float>(side_), 1e-30f);
    cell_[1] = std::max((hi_[1] - lo_[1]) / static_cast<float>(side_), 1e-30f);
    const std::size_t cells = static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_);
    start_.assign(cells + 1, 0);
    for (std::size_t i = 0; i < n; ++i) ++start_[cellOf(uv[2 * i], uv[2 * i + 1]) + 1];
    for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    points_.resize(n);
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
      points_[fill[cellOf(uv[2 * i], uv[2 * i + 1])]++] = static_cast<std::int32_t>(i);
  }

  /// The k nearest points to (u, v), nearest first (ties by index): rings of cells are gathered until they
  /// hold k points, then out to the distance of the k-th of those, and the k nearest are picked.
  void nearest(float u, float v, std::size_t k, std::vector<Neighbour>& out) const {
    out.clear();
    const int cu = axisCell(u, 0);
    const int cv = axisCell(v, 1);
    int ring = 0;
    for (; ring < side_ && out.size() < k; ++ring) gatherRing(cu, cv, ring, u, v, out);
    if (out.size() >= k && k > 0) {
      std::nth_element(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(k - 1), out.end());
      const float kth = out[k - 1].distance2;
      // Every point outside the rings so far is at least `reach` away; gather until that passes the k-th.
      for (; ring < side_; ++ring) {
        // Shrunk a little, so that rounding at a cell edge cannot stop the search early.
        const float reach = std::min(gap(u, cu, ring - 1, 0), gap(v, cv, ring - 1, 1)) * 0.999f;
        if (reach * reach > kth) break;
        gatherRing(cu, cv, ring, u, v, out);
      }
    }
    const std::size_t keep = std::min(k, out.size());
    std::partial_sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(keep), out.end());
    out.resize(keep);
  }

 private:
  int axisCell(float x, int axis) const {
    const int c = static_cast<int>((x - lo_[axis]) / cell_[axis]);
    return std::clamp(c, 0, side_ - 1);
  }
  std::size_t cellOf(float u, float v) const {
    return static_cast<std::size_t>(axisCell(v, 1)) * static_cast<std::size_t>(side_) +
           static_cast<std::size_t>(axisCell(u, 0));
  }
  // Distance from x to the nearest edge of the block of cells within ring of cell c; unbounded sides count as far.
  float gap(float x, int c, int ring, int axis) const {
    const float low = c - ring <= 0 ? INFINITY : x - (lo_[axis] + static_cast<float>(c - ring) * cell_[axis]);
    const float high =
        c + ring >= side_ - 1 ? INFINITY : lo_[axis] + static_cast<float>(c + ring + 1) * cell_[axis] - x;
    return std::max(0.0f, std::min(low, high));
  }
  void gatherRing(int cu, int cv, int ring, float u, float v, std::vector<Neighbour>& out) const {
    for (int j = cv - ring; j <= cv + ring; ++j) {
      if (j < 0 || j >= side_) continue;
      const bool edgeRow = j == cv - ring || j == cv + ring;
      for (int i = cu - ring; i <= cu + ring; i += edgeRow ? 1 : 2 * ring) {
        if (i >= 0 && i < side_)
          gather(static_cast<std::size_t>(j) * static_cast<std::size_t>(side_) + static_cast<std::size_t>(i), u, v,
                 out);
        if (ring == 0) break;
      }
    }
  }
  void gather(std::size_t cell, float u, float v, std::vector<Neighbour>& out) const {
    for (std::uint32_t p = start_[cell]; p < start_[cell + 1]; ++p) {
      const std::int32_t index = points_[p];
      const float du = uv_[2 * static_cast<std::size_t>(index)] - u;
      const float dv = uv_[2 * static_cast<std::size_t>(index) + 1] - v;
      out.push_back({du * du + dv * dv, index});
    }
  }

  const std::vector<float>& uv_;
  float lo_[2] = {INFINITY, INFINITY};
  float hi_[2] = {-INFINITY, -INFINITY};
  float cell_[2] = {1, 1};
  int side_ = 1;
  std::vector<std::uint32_t> start_;
  std::vector<std::int32_t> points_;
};

/// The same answer by looking at every point.
inline void bruteNearest(const std::vector<float>& uv, float u, float v, std::size_t k, std::vector<Neighbour>& out) {
  out.clear();
  for (std::size_t i = 0; i < uv.size() / 2; ++i) {
    const float du = uv[2 * i] - u;
    const float dv = uv[2 * i + 1] - v;
    out.push_back({du * du + dv * dv, static_cast<std::int32_t>(i)});
  }
  const std::size_t keep = std::min(k, out.size());
  std::partial_sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(keep), out.end());
  out.resize(keep);
}

/// One UV per vertex: the first face corner that gives the vertex one. Vertices without keep (0, 0).
inline std::vector<float> vertexUvs(std::size_t vertices, const std::vector<float>& uvs,
                                    const std::vector<std::int32_t>& faceVertices,
                                    const std::vector<std::int32_t>& faceUvs) {
  std::vector<float> out(vertices * 2, 0.0f);
  std::vector<bool> seen(vertices, false);
  for (std::size_t k = 0; k < faceVertices.size(); ++k) {
    const auto vertex = static_cast<std::size_t>(faceVertices[k]);
    if (faceUvs[k] < 0 || vertex >= vertices || seen[vertex]) continue;
    const auto uv = static_cast<std::size_t>(faceUvs[k]);
    if (2 * uv + 1 >= uvs.size()) continue;
    seen[vertex] = true;
    out[2 * vertex] = uvs[2 * uv];
    out[2 * vertex + 1] = uvs[2 * uv + 1];
  }
  return out;
}

}  // namespace floorgrid
