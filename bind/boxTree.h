#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bind/radixSort.h"

namespace quil::bind::detail {

/// Bounding-box tree over items in D dimensions (2 for UV, 3 for positions). The items are sorted
/// by the Z-order key of their centres and the sorted run is split where the keys' highest
/// differing bit changes, so every node covers one cell of a quadtree (octree): a tree built in
/// one sort and one pass, never deeper than the key's bits plus the logarithm of the item count.
/// Built once, queried many times by const calls. Queries visit items in an order that depends
/// on the tree; callers that need a deterministic answer break ties by item number.
template <int D>
class BoxTree {
 public:
  struct Box {
    std::array<double, D> lo, hi;
  };
  using Point = std::array<double, D>;

  /// @param[in] boxes  #I finite boxes; item i is boxes[i]
  explicit BoxTree(const std::vector<Box>& boxes);

  bool empty() const { return nodes_.empty(); }

  /// The box around every item (undefined when empty).
  const Box& bounds() const { return nodes_.front().box; }

  /// Calls visit(item) for every item whose box contains p (boundary included), until visit
  /// returns false.
  template <class Visit>
  void visitContaining(const Point& p, Visit&& visit) const;

  /// Calls visit(item, radius2) for every item whose box lies within sqrt(radius2) of p, nearer
  /// boxes first; visit may shrink radius2 to prune what is left. Boxes exactly at the radius
  /// are visited.
  template <class Visit>
  void visitNear(const Point& p, double& radius2, Visit&& visit) const;

  /// Squared distance from p to box b (0 inside).
  static double distance2(const Point& p, const Box& b);

 private:
  struct Node {
    Box box;
    std::uint32_t first = 0;  // leaf: first position in items_; inner: index of the second child
    std::uint32_t count = 0;  // leaf: number of items; inner: 0 (the first child follows the node)
  };
  static constexpr std::uint32_t kLeafSize = 4;
  // Bits of the Z-order key per axis; with the item number it fills 64 bits.
  static constexpr int kKeyBits = D == 2 ? 16 : 10;
  // Deepest possible tree: one level per key bit, then halving runs of equal keys.
  static constexpr std::size_t kMaxDepth = kKeyBits * D + 34;

  static bool contains(const Box& b, const Point& p) {
    for (int d = 0; d < D; ++d) {
      if (!(p[d] >= b.lo[d] && p[d] <= b.hi[d])) {
        return false;
      }
    }
    return true;
  }

  static void grow(Box& box, const Box& b) {
    for (int d = 0; d < D; ++d) {
      box.lo[d] = std::min(box.lo[d], b.lo[d]);
      box.hi[d] = std::max(box.hi[d], b.hi[d]);
    }
  }

  void build(const std::vector<Box>& boxes, const std::vector<std::uint64_t>& keys, std::uint32_t begin,
             std::uint32_t end);

  std::vector<Node> nodes_;
  std::vector<std::uint32_t> items_;  // item numbers in tree order
};

template <int D>
BoxTree<D>::BoxTree(const std::vector<Box>& boxes) {
  if (boxes.empty()) {
    return;
  }
  const std::size_t n = boxes.size();
  Point lo, hi;
  for (int d = 0; d < D; ++d) {
    lo[d] = INFINITY;
    hi[d] = -INFINITY;
  }
  for (const Box& b : boxes) {
    for (int d = 0; d < D; ++d) {
      const double c = 0.5 * b.lo[d] + 0.5 * b.hi[d];
      lo[d] = std::min(lo[d], c);
      hi[d] = std::max(hi[d], c);
    }
  }
  const double cells = static_cast<double>((1u << kKeyBits) - 1);
  std::vector<std::uint64_t> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t key = 0;
    for (int d = 0; d < D; ++d) {
      const double c = 0.5 * boxes[i].lo[d] + 0.5 * boxes[i].hi[d];
      const double span = hi[d] - lo[d];
      const double scaled = (c - lo[d]) / span * cells;
      // Tested before the conversion, which a value out of range (or not a number: a span too
      // large for a double) would make undefined.
      const auto q = static_cast<std::uint64_t>(!(scaled >= 0.0) ? 0.0 : std::min(scaled, cells));
      for (int bit = 0; bit < kKeyBits; ++bit) {
        key |= ((q >> bit) & 1u) << (bit * D + d);
      }
    }
    keys[i] = (key << 32) | i;
  }
  radixSort(keys, 32 + kKeyBits * D);
  items_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    items_[i] = static_cast<std::uint32_t>(keys[i] & 0xffffffffu);
    keys[i] >>= 32;
  }
  nodes_.reserve(2 * (n / kLeafSize + 1));
  build(boxes, keys, 0, static_cast<std::uint32_t>(n));
}

template <int D>
void BoxTree<D>::build(const std::vector<Box>& boxes, const std::vector<std::uint64_t>& keys, std::uint32_t begin,
                       std::uint32_t end) {
  const auto self = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back({});
  if (end - begin <= kLeafSize) {
    Box box = boxes[items_[begin]];
    for (std::uint32_t k = begin + 1; k < end; ++k) {
      grow(box, boxes[items_[k]]);
    }
    nodes_[self].box = box;
    nodes_[self].first = begin;
    nodes_[self].count = end - begin;
    return;
  }
  // Split after the last key that agrees with the first on the highest bit where the first and
  // the last key differ; a run of equal keys is halved.
  std::uint32_t middle = begin + (end - begin) / 2;
  const std::uint64_t differ = keys[begin] ^ keys[end - 1];
  if (differ != 0) {
    int high = 63;
    while (((differ >> high) & 1u) == 0) {
      --high;
    }
    const std::uint64_t mask = ~std::uint64_t{0} << high;
    const std::uint64_t prefix = keys[begin] & mask;
    middle = static_cast<std::uint32_t>(std::partition_point(keys.begin() + begin, keys.begin() + end,
                                                             [&](std::uint64_t k) { return (k & mask) == prefix; }) -
                                        keys.begin());
  }
  build(boxes, keys, begin, middle);
  nodes_[self].first = static_cast<std::uint32_t>(nodes_.size());
  build(boxes, keys, middle, end);
  Box box = nodes_[self + 1].box;
  grow(box, nodes_[nodes_[self].first].box);
  nodes_[self].box = box;
}

template <int D>
double BoxTree<D>::distance2(const Point& p, const Box& b) {
  double sum = 0.0;
  for (int d = 0; d < D; ++d) {
    const double below = b.lo[d] - p[d];
    const double above = p[d] - b.hi[d];
    const double gap = below > 0.0 ? below : (above > 0.0 ? above : 0.0);
    sum += gap * gap;
  }
  return sum;
}

template <int D>
template <class Visit>
void BoxTree<D>::visitContaining(const Point& p, Visit&& visit) const {
  if (nodes_.empty()) {
    return;
  }
  std::uint32_t stack[kMaxDepth + 2];
  std::size_t top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const std::uint32_t index = stack[--top];
    const Node& node = nodes_[index];
    if (!contains(node.box, p)) {
      continue;
    }
    if (node.count > 0) {
      for (std::uint32_t k = node.first; k < node.first + node.count; ++k) {
        if (!visit(items_[k])) {
          return;
        }
      }
      continue;
    }
    stack[top++] = node.first;
    stack[top++] = index + 1;
  }
}

template <int D>
template <class Visit>
void BoxTree<D>::visitNear(const Point& p, double& radius2, Visit&& visit) const {
  if (nodes_.empty()) {
    return;
  }
  struct Entry {
    std::uint32_t node;
    double distance2;
  };
  Entry stack[kMaxDepth + 2];
  std::size_t top = 0;
  stack[top++] = {0, distance2(p, nodes_[0].box)};
  while (top > 0) {
    const Entry entry = stack[--top];
    if (!(entry.distance2 <= radius2)) {
      continue;
    }
    const Node& node = nodes_[entry.node];
    if (node.count > 0) {
      for (std::uint32_t k = node.first; k < node.first + node.count; ++k) {
        visit(items_[k], radius2);
      }
      continue;
    }
    const Entry a{entry.node + 1, distance2(p, nodes_[entry.node + 1].box)};
    const Entry b{node.first, distance2(p, nodes_[node.first].box)};
    // The nearer child is taken first, so that the radius shrinks before the farther one is seen.
    if (a.distance2 <= b.distance2) {
      stack[top++] = b;
      stack[top++] = a;
    } else {
      stack[top++] = a;
      stack[top++] = b;
    }
  }
}

}  // namespace quil::bind::detail
