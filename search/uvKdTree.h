#pragma once

#include "search/uvPoint.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quil::detail {

/// kd-tree over UV points, answering nearest-neighbour queries exactly for any layout.
class UvKdTree {
 public:
  /// @param[in] points  finite UV points, taken over and reordered
  explicit UvKdTree(std::vector<UvPoint> points);

  /// Keys (neighborKey) of the keys.size() nearest points below a distance, sorted.
  /// @param[in] pointU, pointV  finite query position
  /// @param[in] below  only points at a distance strictly below this count
  /// @param[out] keys  receives the keys, nearest first
  /// @return the number of keys written
  std::size_t nearest(float pointU, float pointV, float below, std::span<uint64_t> keys) const;

 private:
  /// Bounding box of the points [begin, end); an inner node's children are firstChild and the next.
  struct Node {
    float minU, minV, maxU, maxV;
    uint32_t begin, end;
    uint32_t firstChild;  // 0 for a leaf: the root is nobody's child
  };

  void build(uint32_t node);

  std::vector<UvPoint> points_;
  std::vector<Node> nodes_;
};

}  // namespace quil::detail
