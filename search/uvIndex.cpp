#include "search/uvIndex.h"

#include "search/uvDistance.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace quil {
namespace {

constexpr uint32_t kLeafSize = 8;

// Float rounding of a distance (each step within 2^-24 relative) and underflow of tiny squares
// (a distance below about 4e-23 may come out 0) can make a point seem nearer than it is; a node
// is skipped only when beyond both margins, so that none of its points can tie with one kept.
constexpr double kRelativeMargin = 1e-5;
constexpr double kAbsoluteMargin = 1e-20;

// Distances are never negative nor -0, so their bit patterns sort as the values do.
uint64_t orderKey(const UvNeighbor& n) {
  return (static_cast<uint64_t>(std::bit_cast<uint32_t>(n.distance)) << 32) |
         static_cast<uint32_t>(n.vertex);
}

bool before(const UvNeighbor& a, const UvNeighbor& b) { return orderKey(a) < orderKey(b); }

/// Squared node distance beyond which every point of the node is farther than `distance`.
double pruneLimit(float distance) {
  const double r = (static_cast<double>(distance) + kAbsoluteMargin) / (1.0 - kRelativeMargin);
  return r * r;
}

template <typename Node>
double squaredBoxDistance(const Node& node, double pu, double pv) {
  const double du = std::max({0.0, node.minU - pu, pu - node.maxU});
  const double dv = std::max({0.0, node.minV - pv, pv - node.maxV});
  return du * du + dv * dv;
}

}  // namespace

UvIndex::UvIndex(const std::vector<float>& inU, const std::vector<float>& inV,
                 const std::vector<int32_t>& vertexUvIndex)
    : inU_(&inU), inV_(&inV), vertexUvIndex_(&vertexUvIndex) {
  const int32_t n = static_cast<int32_t>(vertexUvIndex.size());
  points_.reserve(vertexUvIndex.size());
  for (int32_t k = 0; k < n; ++k) {
    const int32_t j = vertexUvIndex[k];
    if (std::isfinite(inU[j]) && std::isfinite(inV[j])) {
      points_.push_back({inU[j], inV[j], k});
    }
  }
  if (points_.empty()) {
    return;
  }
  nodes_.reserve(4 * (points_.size() / kLeafSize + 1));
  nodes_.push_back({0.0f, 0.0f, 0.0f, 0.0f, 0, static_cast<uint32_t>(points_.size()), 0});
  build(0);
}

void UvIndex::build(uint32_t node) {
  const uint32_t begin = nodes_[node].begin;
  const uint32_t end = nodes_[node].end;
  float minU = points_[begin].u;
  float maxU = minU;
  float minV = points_[begin].v;
  float maxV = minV;
  for (uint32_t i = begin + 1; i < end; ++i) {
    minU = std::min(minU, points_[i].u);
    maxU = std::max(maxU, points_[i].u);
    minV = std::min(minV, points_[i].v);
    maxV = std::max(maxV, points_[i].v);
  }
  nodes_[node].minU = minU;
  nodes_[node].minV = minV;
  nodes_[node].maxU = maxU;
  nodes_[node].maxV = maxV;
  if (end - begin <= kLeafSize) {
    return;
  }

  // Halving by count keeps the depth at log2(n / kLeafSize) whatever the layout.
  const uint32_t mid = begin + (end - begin) / 2;
  const bool alongU = static_cast<double>(maxU) - minU >= static_cast<double>(maxV) - minV;
  std::nth_element(points_.begin() + begin, points_.begin() + mid, points_.begin() + end,
                   [alongU](const Point& a, const Point& b) {
                     return alongU ? a.u < b.u : a.v < b.v;
                   });
  const uint32_t child = static_cast<uint32_t>(nodes_.size());
  nodes_[node].firstChild = child;
  nodes_.push_back({0.0f, 0.0f, 0.0f, 0.0f, begin, mid, 0});
  nodes_.push_back({0.0f, 0.0f, 0.0f, 0.0f, mid, end, 0});
  build(child);
  build(child + 1);
}

std::size_t UvIndex::nearest(float pointU, float pointV, float below,
                             std::span<UvNeighbor> nearest) const {
  // A point off the finite plane is at no finite distance from any vertex.
  if (nearest.empty() || nodes_.empty() || !std::isfinite(pointU) || !std::isfinite(pointV)) {
    return 0;
  }
  const double pu = pointU;
  const double pv = pointV;
  const std::size_t capacity = nearest.size();
  std::size_t count = 0;
  double limit = pruneLimit(below);

  struct Pending {
    uint32_t node;
    double squaredDistance;
  };
  // Depth is at most 28 for 2^31 points and each level leaves one sibling pending.
  std::array<Pending, 64> stack;
  std::size_t depth = 0;
  stack[depth++] = {0, squaredBoxDistance(nodes_[0], pu, pv)};

  while (depth > 0) {
    const Pending pending = stack[--depth];
    if (pending.squaredDistance > limit) {
      continue;
    }
    const Node& node = nodes_[pending.node];
    if (node.firstChild == 0) {
      for (uint32_t i = node.begin; i < node.end; ++i) {
        const Point& p = points_[i];
        const UvNeighbor candidate{detail::uvDistance(p.u, p.v, pointU, pointV), p.vertex};
        if (count < capacity) {
          if (!(candidate.distance < below)) {
            continue;
          }
          nearest[count++] = candidate;
          std::push_heap(nearest.begin(), nearest.begin() + count, before);
        } else if (before(candidate, nearest[0])) {
          std::pop_heap(nearest.begin(), nearest.end(), before);
          nearest[capacity - 1] = candidate;
          std::push_heap(nearest.begin(), nearest.end(), before);
        } else {
          continue;
        }
        if (count == capacity) {
          limit = pruneLimit(nearest[0].distance);
        }
      }
      continue;
    }
    const double first = squaredBoxDistance(nodes_[node.firstChild], pu, pv);
    const double second = squaredBoxDistance(nodes_[node.firstChild + 1], pu, pv);
    const bool firstNearer = first <= second;
    // The nearer child goes on top, so it is searched first and tightens the limit for the other.
    const Pending nearer{firstNearer ? node.firstChild : node.firstChild + 1,
                         firstNearer ? first : second};
    const Pending farther{firstNearer ? node.firstChild + 1 : node.firstChild,
                          firstNearer ? second : first};
    if (farther.squaredDistance <= limit) {
      stack[depth++] = farther;
    }
    if (nearer.squaredDistance <= limit) {
      stack[depth++] = nearer;
    }
  }

  std::sort_heap(nearest.begin(), nearest.begin() + count, before);
  return count;
}

}  // namespace quil
