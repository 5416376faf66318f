#pragma once

#include "search/uvPoint.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quil::detail {

/// Uniform grid over UV points, cells stored row by row so that a run of cells in one row is one
/// run of points. Answers a nearest-neighbour query quickly where the points around the query
/// are spread about evenly, and declines elsewhere.
class UvGrid {
 public:
  /// @param[in] points  finite UV points
  explicit UvGrid(const std::vector<UvPoint>& points);

  /// Keys (neighborKey) of the keys.size() nearest points, sorted, if all of them lie within a
  /// radius sized from the local density of points.
  /// @param[in] pointU, pointV  finite query position
  /// @param[in] below  only points at a distance strictly below this count
  /// @param[out] keys  receives the keys, nearest first
  /// @return false when the grid cannot tell (too few points near the query, too many within
  ///   the radius, or fewer than keys.size() below `below`), keys then undefined
  bool nearest(float pointU, float pointV, float below, std::span<uint64_t> keys) const;

 private:
  uint32_t column(double u) const;
  uint32_t row(double v) const;
  std::size_t pointsIn(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow, uint32_t lastRow) const;

  double originU_ = 0.0, originV_ = 0.0;
  double scaleU_ = 0.0, scaleV_ = 0.0;  // cells per unit of U and of V
  double cellArea_ = 0.0;
  uint32_t columns_ = 0, rows_ = 0;
  std::vector<uint32_t> cellStart_;  // columns_ * rows_ + 1 offsets into points_
  std::vector<UvPoint> points_;
};

}  // namespace quil::detail
