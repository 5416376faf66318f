/*
 * Splits UV points by recursive halving into a binary tree of bounding boxes and finds the nearest
 * ones with a depth-first search. Building reorders the points so that each node owns one
 * contiguous range, and the query skips boxes beyond a limit that shrinks as better points turn
 * up. The kept keys form a max-heap, so the worst one is at hand for replacement.
 */
#include "search/uvKdTree.h"

#include "search/uvDistance.h"

#include <algorithm>
#include <array>

namespace quil::detail {
namespace {

constexpr uint32_t kLeafSize = 8;

template <typename Node>
double squaredBoxDistance(const Node& node, double pu, double pv) {
  // At most one of left and right is positive, and neither is when pu lies within the box, which
  // gives 0. For a box from 2 to 4, pu = 1 gives left = 1, and pu = 5 gives right = 1.
  const double left = node.minU - pu;
  const double right = pu - node.maxU;
  const double du = left > 0.0 ? left : (right > 0.0 ? right : 0.0);
  const double below = node.minV - pv;
  const double above = pv - node.maxV;
  const double dv = below > 0.0 ? below : (above > 0.0 ? above : 0.0);
  return du * du + dv * dv;
}

double squaredReach(float distance) {
  const double reach = farthestReach(distance);
  return reach * reach;
}

}  // namespace

UvKdTree::UvKdTree(std::vector<UvPoint> points) : points_(std::move(points)) {
  if (points_.empty()) {
    return;
  }
  // A split needs at least 9 points, so no leaf made by one holds fewer than 4, and the reserve
  // covers every node. 20 points make 4 leaves of 5 and 7 nodes in all, with room for 4 * (2 + 1)
  // = 12.
  nodes_.reserve(4 * (points_.size() / kLeafSize + 1));
  nodes_.push_back({0.0f, 0.0f, 0.0f, 0.0f, 0, static_cast<uint32_t>(points_.size()), 0});
  build(0);
}

void UvKdTree::build(uint32_t node) {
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
  // Widths are taken in double, where the difference of two large floats cannot overflow.
  const bool alongU = static_cast<double>(maxU) - minU >= static_cast<double>(maxV) - minV;
  std::nth_element(points_.begin() + begin, points_.begin() + mid, points_.begin() + end,
                   [alongU](const UvPoint& a, const UvPoint& b) { return alongU ? a.u < b.u : a.v < b.v; });
  const uint32_t child = static_cast<uint32_t>(nodes_.size());
  nodes_[node].firstChild = child;
  nodes_.push_back({0.0f, 0.0f, 0.0f, 0.0f, begin, mid, 0});
  nodes_.push_back({0.0f, 0.0f, 0.0f, 0.0f, mid, end, 0});
  build(child);
  build(child + 1);
}

std::size_t UvKdTree::nearest(float pointU, float pointV, float below, std::span<uint64_t> keys) const {
  const std::size_t capacity = keys.size();
  if (capacity == 0 || nodes_.empty()) {
    return 0;
  }
  const double pu = pointU;
  const double pv = pointV;
  std::size_t count = 0;
  // A node farther than this cannot hold a point nearer than the current worst kept.
  double limit = squaredReach(below);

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
    // The limit may have shrunk since this node was pushed, so it is checked again.
    if (pending.squaredDistance > limit) {
      continue;
    }
    const Node& node = nodes_[pending.node];
    if (node.firstChild == 0) {
      for (uint32_t i = node.begin; i < node.end; ++i) {
        const UvPoint& p = points_[i];
        const float d = uvDistance(p.u, p.v, pointU, pointV);
        const uint64_t key = neighborKey(d, p.vertex);
        if (count < capacity) {
          // Written as a negation so that a NaN distance is rejected too. A full heap needs no
          // such test: a key smaller than keys[0] is already below the bound.
          if (!(d < below)) {
            continue;
          }
          keys[count++] = key;
          std::push_heap(keys.begin(), keys.begin() + count);
        } else if (key < keys[0]) {
          std::pop_heap(keys.begin(), keys.end());
          keys[capacity - 1] = key;
          std::push_heap(keys.begin(), keys.end());
        } else {
          continue;
        }
        // Until the heap is full, every point below the caller's bound still counts, so the limit
        // may shrink only from here on.
        if (count == capacity) {
          limit = squaredReach(keyDistance(keys[0]));
        }
      }
      continue;
    }
    const double first = squaredBoxDistance(nodes_[node.firstChild], pu, pv);
    const double second = squaredBoxDistance(nodes_[node.firstChild + 1], pu, pv);
    const bool firstNearer = first <= second;
    // The nearer child goes on top, so it is searched first and tightens the limit for the other.
    const Pending nearer{firstNearer ? node.firstChild : node.firstChild + 1, firstNearer ? first : second};
    const Pending farther{firstNearer ? node.firstChild + 1 : node.firstChild, firstNearer ? second : first};
    if (farther.squaredDistance <= limit) {
      stack[depth++] = farther;
    }
    if (nearer.squaredDistance <= limit) {
      stack[depth++] = nearer;
    }
  }
  std::sort_heap(keys.begin(), keys.begin() + count);
  return count;
}

}  // namespace quil::detail
