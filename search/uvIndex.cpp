/*
 * Turns target vertices into UV points and answers nearest-vertex queries from two structures. The
 * constructor gathers the finite points once and gives them to both; a query asks the grid first
 * and falls back to the tree, built at that moment, when the grid declines. Both return packed
 * keys, which are unpacked here into distance and vertex.
 */
#include "search/uvIndex.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quil {
namespace {

std::vector<detail::UvPoint> finitePoints(const std::vector<float>& inU, const std::vector<float>& inV,
                                          const std::vector<int32_t>& vertexUvIndex) {
  std::vector<detail::UvPoint> points;
  points.reserve(vertexUvIndex.size());
  const int32_t n = static_cast<int32_t>(vertexUvIndex.size());
  for (int32_t k = 0; k < n; ++k) {
    const int32_t j = vertexUvIndex[k];
    if (std::isfinite(inU[j]) && std::isfinite(inV[j])) {
      // Stores k, the position in vertexUvIndex, rather than the UV index j, so vertex numbers
      // stay right when some vertices are skipped.
      points.push_back({inU[j], inV[j], k});
    }
  }
  return points;
}

}  // namespace

UvIndex::UvIndex(const std::vector<float>& inU, const std::vector<float>& inV,
                 const std::vector<int32_t>& vertexUvIndex)
    : UvIndex(inU, inV, vertexUvIndex, finitePoints(inU, inV, vertexUvIndex)) {}

// grid_ is declared before treePoints_, so it reads the points before the move empties them.
UvIndex::UvIndex(const std::vector<float>& inU, const std::vector<float>& inV,
                 const std::vector<int32_t>& vertexUvIndex, std::vector<detail::UvPoint> points)
    : inU_(&inU), inV_(&inV), vertexUvIndex_(&vertexUvIndex), grid_(points), treePoints_(std::move(points)) {}

std::size_t UvIndex::nearest(float pointU, float pointV, float below, std::span<UvNeighbor> nearest) const {
  // A point off the finite plane is at no finite distance from any vertex.
  if (!std::isfinite(pointU) || !std::isfinite(pointV)) {
    return 0;
  }
  std::array<uint64_t, kMaxNearest> keys;
  const std::span<uint64_t> wanted(keys.data(), std::min(nearest.size(), kMaxNearest));
  std::size_t found = wanted.size();
  if (!grid_.nearest(pointU, pointV, below, wanted)) {
    if (!tree_) {
      tree_.emplace(std::move(treePoints_));
      std::vector<detail::UvPoint>().swap(treePoints_);
    }
    found = tree_->nearest(pointU, pointV, below, wanted);
  }
  for (std::size_t i = 0; i < found; ++i) {
    nearest[i] = {detail::keyDistance(keys[i]), detail::keyVertex(keys[i])};
  }
  return found;
}

}  // namespace quil
