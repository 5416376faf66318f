#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quil {

/// A target vertex and its single-precision UV distance to a query point.
struct UvNeighbor {
  float distance = 0.0f;
  int32_t vertex = 0;
};

/// Spatial index (kd-tree) over the UV positions of a target's vertices, built once and queried
/// per point for the vertices nearest in UV space. It refers to the caller's tables, which must
/// outlive it and stay unchanged. Vertices whose UV position is not finite are left out: their
/// distance to any point is never a finite number.
class UvIndex {
public:
  /// Builds the index in O(n log n).
  /// @param[in] inU, inV  #UV lists of target UV coordinates
  /// @param[in] vertexUvIndex  #n list of UV indices, one per target vertex
  /// \pre inU.size() == inV.size() and every entry of vertexUvIndex in [0, inU.size())
  UvIndex(const std::vector<float>& inU, const std::vector<float>& inV,
          const std::vector<int32_t>& vertexUvIndex);

  /// Finds the vertices nearest to a point, ordered by (distance, vertex index), where distance
  /// is the exact single-precision UV distance every search computes.
  /// @param[in] pointU, pointV  UV position searched for
  /// @param[in] below  only vertices at a distance strictly below this are returned
  /// @param[out] nearest  receives up to nearest.size() vertices, nearest first
  /// @return the number of vertices written to nearest
  std::size_t nearest(float pointU, float pointV, float below, std::span<UvNeighbor> nearest) const;

  /// @return the U coordinates the index was built on
  const std::vector<float>& u() const { return *inU_; }
  /// @return the V coordinates the index was built on
  const std::vector<float>& v() const { return *inV_; }
  /// @return the UV index of every target vertex the index was built on
  const std::vector<int32_t>& vertexUvIndex() const { return *vertexUvIndex_; }

private:
  struct Point {
    float u;
    float v;
    int32_t vertex;
  };
  /// Bounding box of the points [begin, end); an inner node's children are firstChild and the next.
  struct Node {
    float minU, minV, maxU, maxV;
    uint32_t begin, end;
    uint32_t firstChild;  // 0 for a leaf: the root is nobody's child
  };

  void build(uint32_t node);

  const std::vector<float>* inU_;
  const std::vector<float>* inV_;
  const std::vector<int32_t>* vertexUvIndex_;
  std::vector<Point> points_;
  std::vector<Node> nodes_;
};

}  // namespace quil
