#pragma once

#include "search/uvGrid.h"
#include "search/uvKdTree.h"
#include "search/uvPoint.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quil {

/// A target vertex and its single-precision UV distance to a query point.
struct UvNeighbor {
  float distance = 0.0f;
  int32_t vertex = 0;
};

/// Spatial index over the UV positions of a target's vertices, built once and queried per point
/// for the vertices nearest in UV space: a uniform grid answers where points are spread about
/// evenly, a kd-tree everywhere else. It refers to the caller's tables, which must outlive it
/// and stay unchanged. Vertices whose UV position is not finite are left out: their distance to
/// any point is never a finite number.
class UvIndex {
 public:
  /// Most neighbours one query returns.
  static constexpr std::size_t kMaxNearest = 64;

  /// Builds the index in O(n log n) (part of it deferred to the first query that needs it).
  /// @param[in] inU, inV  #UV lists of target UV coordinates
  /// @param[in] vertexUvIndex  #n list of UV indices, one per target vertex
  /// \pre inU.size() == inV.size() and every entry of vertexUvIndex in [0, inU.size())
  UvIndex(const std::vector<float>& inU, const std::vector<float>& inV, const std::vector<int32_t>& vertexUvIndex);

  /// Finds the vertices nearest to a point, ordered by (distance, vertex index), where distance
  /// is the exact single-precision UV distance every search computes.
  /// @param[in] pointU, pointV  UV position searched for
  /// @param[in] below  only vertices at a distance strictly below this are returned
  /// @param[out] nearest  receives up to nearest.size() vertices, nearest first
  /// @return the number of vertices written to nearest
  /// \pre nearest.size() <= kMaxNearest
  std::size_t nearest(float pointU, float pointV, float below, std::span<UvNeighbor> nearest) const;

  /// @return the U coordinates the index was built on
  const std::vector<float>& u() const { return *inU_; }
  /// @return the V coordinates the index was built on
  const std::vector<float>& v() const { return *inV_; }
  /// @return the UV index of every target vertex the index was built on
  const std::vector<int32_t>& vertexUvIndex() const { return *vertexUvIndex_; }

 private:
  UvIndex(const std::vector<float>& inU, const std::vector<float>& inV, const std::vector<int32_t>& vertexUvIndex,
          std::vector<detail::UvPoint> points);

  const std::vector<float>* inU_;
  const std::vector<float>* inV_;
  const std::vector<int32_t>* vertexUvIndex_;
  detail::UvGrid grid_;
  // The kd-tree is built on the first query the grid cannot answer; on evenly spread UVs none comes.
  // The index is used from one thread at a time, like everything in the node.
  mutable std::vector<detail::UvPoint> treePoints_;
  mutable std::optional<detail::UvKdTree> tree_;
};

}  // namespace quil
