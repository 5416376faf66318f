#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace quil::bind::detail {

/// Bounding-box tree over items in D dimensions (2 for UV, 3 for positions): built once by
/// median splits, so its depth grows with the logarithm of the item count whatever the items'
/// sizes; queried many times by const calls. Queries visit items in an order that depends on
/// the tree; callers that need a deterministic answer break ties by item number.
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

  /// Calls visit(item) for every item whose box contains p (boundary included).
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
    std::uint32_t count = 0;  // leaf: number of items; inner: 0 (first child follows the node)
  };
  static constexpr std::uint32_t kLeafSize = 4;

  void build(const std::vector<Box>& boxes, std::vector<Point>& centres, std::uint32_t begin, std::uint32_t end);

  std::vector<Node> nodes_;
  std::vector<std::uint32_t> items_;
};

template <int D>
BoxTree<D>::BoxTree(const std::vector<Box>& boxes) {
  if (boxes.empty()) {
    return;
  }
  items_.resize(boxes.size());
  std::vector<Point> centres(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    items_[i] = static_cast<std::uint32_t>(i);
    for (int d = 0; d < D; ++d) {
      centres[i][d] = 0.5 * boxes[i].lo[d] + 0.5 * boxes[i].hi[d];
    }
  }
  nodes_.reserve(2 * (boxes.size() / kLeafSize + 1));
  build(boxes, centres, 0, static_cast<std::uint32_t>(boxes.size()));
}

template <int D>
void BoxTree<D>::build(const std::vector<Box>& boxes, std::vector<Point>& centres, std::uint32_t begin,
                       std::uint32_t end) {
  const std::uint32_t self = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back({});
  Box box = boxes[items_[begin]];
  Point clo = centres[items_[begin]], chi = clo;
  for (std::uint32_t k = begin + 1; k < end; ++k) {
    const Box& b = boxes[items_[k]];
    const Point& c = centres[items_[k]];
    for (int d = 0; d < D; ++d) {
      box.lo[d] = std::min(box.lo[d], b.lo[d]);
      box.hi[d] = std::max(box.hi[d], b.hi[d]);
      clo[d] = std::min(clo[d], c[d]);
      chi[d] = std::max(chi[d], c[d]);
    }
  }
  nodes_[self].box = box;
  if (end - begin <= kLeafSize) {
    nodes_[self].first = begin;
    nodes_[self].count = end - begin;
    return;
  }
  int axis = 0;
  for (int d = 1; d < D; ++d) {
    if (chi[d] - clo[d] > chi[axis] - clo[axis]) {
      axis = d;
    }
  }
  const std::uint32_t middle = begin + (end - begin) / 2;
  std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                   [&](std::uint32_t a, std::uint32_t b) {
                     return centres[a][axis] < centres[b][axis] || (centres[a][axis] == centres[b][axis] && a < b);
                   });
  build(boxes, centres, begin, middle);
  nodes_[self].first = static_cast<std::uint32_t>(nodes_.size());
  build(boxes, centres, middle, end);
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
  std::uint32_t stack[64];
  std::uint32_t top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    bool inside = true;
    for (int d = 0; d < D; ++d) {
      inside = inside && p[d] >= node.box.lo[d] && p[d] <= node.box.hi[d];
    }
    if (!inside) {
      continue;
    }
    if (node.count > 0) {
      for (std::uint32_t k = node.first; k < node.first + node.count; ++k) {
        visit(items_[k]);
      }
      continue;
    }
    const std::uint32_t index = static_cast<std::uint32_t>(&node - nodes_.data());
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
  Entry stack[64];
  std::uint32_t top = 0;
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
