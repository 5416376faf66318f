#include "search/uvGrid.h"

#include "search/uvDistance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quil::detail {
namespace {

// Below this many points a grid is not worth it.
constexpr std::size_t kMinPoints = 256;
constexpr std::size_t kPointsPerCell = 2;
// Fraction of points left outside the grid's extent at each end; they fall into border cells.
constexpr double kOutlierFraction = 0.001;
// Points the first radius is sized to hold, per neighbour asked for.
constexpr double kSurplus = 1.4;
// Fewest points around the query to judge the density from.
constexpr std::size_t kMinSample = 8;
constexpr int kAttempts = 2;
constexpr std::size_t kMaxCollected = 512;
constexpr std::size_t kSortBuckets = 64;

uint32_t cellOf(double x, double origin, double scale, uint32_t cells) {
  // Monotone in x, so a range of positions maps onto a range of cells, clamping included.
  const double c = std::floor((x - origin) * scale);
  if (!(c > 0.0)) {
    return 0;
  }
  return c >= static_cast<double>(cells - 1) ? cells - 1 : static_cast<uint32_t>(c);
}

// Lowest and highest value after leaving out the outliers at each end.
std::pair<double, double> extent(std::vector<float> values) {
  const std::size_t skip = static_cast<std::size_t>(kOutlierFraction * static_cast<double>(values.size()));
  std::nth_element(values.begin(), values.begin() + skip, values.end());
  const double lo = values[skip];
  std::nth_element(values.begin(), values.end() - 1 - skip, values.end());
  const double hi = values[values.size() - 1 - skip];
  return {lo, hi};
}

// The `wanted` smallest keys of points within `radius`, sorted, at the front of `sorted`: a counting
// sort on the squared distance, which spreads evenly over the buckets for evenly spread points, then
// insertion to order within the buckets that hold those first `wanted` (the rest is left unordered).
void sortWithin(std::span<const uint64_t> keys, float radius, std::size_t wanted, std::span<uint64_t> sorted) {
  const double scale = static_cast<double>(kSortBuckets) / (static_cast<double>(radius) * static_cast<double>(radius));
  std::array<uint8_t, kMaxCollected> bucketOf;
  std::array<uint16_t, kSortBuckets + 1> start{};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const double d = keyDistance(keys[i]);
    const double b = std::min(d * d * scale, static_cast<double>(kSortBuckets - 1));
    bucketOf[i] = static_cast<uint8_t>(b);
    ++start[bucketOf[i] + 1];
  }
  for (std::size_t b = 1; b <= kSortBuckets; ++b) {
    start[b] = static_cast<uint16_t>(start[b] + start[b - 1]);
  }
  // Buckets follow distance, so the first `wanted` keys lie in the buckets up to the one holding the
  // wanted-th; nothing after it can move in front.
  std::size_t ordered = keys.size();
  for (std::size_t b = 1; b <= kSortBuckets; ++b) {
    if (start[b] >= wanted) {
      ordered = start[b];
      break;
    }
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    sorted[start[bucketOf[i]]++] = keys[i];
  }
  for (std::size_t i = 1; i < ordered; ++i) {
    const uint64_t key = sorted[i];
    std::size_t j = i;
    for (; j > 0 && sorted[j - 1] > key; --j) {
      sorted[j] = sorted[j - 1];
    }
    sorted[j] = key;
  }
}

}  // namespace

UvGrid::UvGrid(const std::vector<UvPoint>& points) {
  if (points.size() < kMinPoints) {
    return;
  }
  std::vector<float> us;
  std::vector<float> vs;
  us.reserve(points.size());
  vs.reserve(points.size());
  for (const UvPoint& p : points) {
    us.push_back(p.u);
    vs.push_back(p.v);
  }
  const auto [loU, hiU] = extent(std::move(us));
  const auto [loV, hiV] = extent(std::move(vs));
  const double width = hiU - loU;
  const double height = hiV - loV;
  // Points along a line or on one spot: leave them to the caller's other search.
  if (!(width > 0.0 && height > 0.0)) {
    return;
  }
  const double cells = static_cast<double>(points.size() / kPointsPerCell);
  // Cells about square, so that a disc around the query covers few of them.
  const double columns = std::clamp(std::round(std::sqrt(cells * width / height)), 1.0, cells);
  columns_ = static_cast<uint32_t>(columns);
  rows_ = static_cast<uint32_t>(std::clamp(std::floor(cells / columns_), 1.0, cells));
  originU_ = loU;
  originV_ = loV;
  scaleU_ = columns_ / width;
  scaleV_ = rows_ / height;
  cellArea_ = (width / columns_) * (height / rows_);

  std::vector<uint32_t> cellOfPoint(points.size());
  cellStart_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    cellOfPoint[i] = row(points[i].v) * columns_ + column(points[i].u);
    ++cellStart_[cellOfPoint[i] + 1];
  }
  for (std::size_t c = 1; c < cellStart_.size(); ++c) {
    cellStart_[c] += cellStart_[c - 1];
  }
  std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
  points_.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    points_[next[cellOfPoint[i]]++] = points[i];
  }
}

uint32_t UvGrid::column(double u) const { return cellOf(u, originU_, scaleU_, columns_); }

uint32_t UvGrid::row(double v) const { return cellOf(v, originV_, scaleV_, rows_); }

std::size_t UvGrid::pointsIn(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow, uint32_t lastRow) const {
  std::size_t count = 0;
  for (uint32_t r = firstRow; r <= lastRow; ++r) {
    const std::size_t cell = static_cast<std::size_t>(r) * columns_;
    count += cellStart_[cell + lastColumn + 1] - cellStart_[cell + firstColumn];
  }
  return count;
}

bool UvGrid::nearest(float pointU, float pointV, float below, std::span<uint64_t> keys) const {
  const std::size_t wanted = keys.size();
  if (points_.empty() || wanted == 0) {
    return false;
  }
  const double pu = pointU;
  const double pv = pointV;

  // The radius expected to hold `wanted` points, from the density in the 5 x 5 cells around.
  const uint32_t cu = column(pu);
  const uint32_t cv = row(pv);
  const uint32_t c0 = cu >= 2 ? cu - 2 : 0;
  const uint32_t c1 = std::min(cu + 2, columns_ - 1);
  const uint32_t r0 = cv >= 2 ? cv - 2 : 0;
  const uint32_t r1 = std::min(cv + 2, rows_ - 1);
  const std::size_t sample = pointsIn(c0, c1, r0, r1);
  if (sample < kMinSample) {
    return false;
  }
  const double sampleArea = static_cast<double>((c1 - c0 + 1) * (r1 - r0 + 1)) * cellArea_;
  double radius =
      std::sqrt(kSurplus * static_cast<double>(wanted) * sampleArea / (std::numbers::pi * static_cast<double>(sample)));

  std::array<uint64_t, kMaxCollected> collected;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // A radius that rounds to 0 gives the sort no scale.
    const float within = static_cast<float>(radius);
    if (!(within > 0.0f && within < below)) {
      return false;
    }
    // Every point at a float distance up to `within` lies inside this square, with room for
    // the rounding of the subtractions below.
    const double reach = farthestReach(within) * (1.0 + 1e-12) + (std::abs(pu) + std::abs(pv)) * 1e-15;
    const uint32_t firstColumn = column(pu - reach);
    const uint32_t lastColumn = column(pu + reach);
    const uint32_t firstRow = row(pv - reach);
    const uint32_t lastRow = row(pv + reach);
    if (pointsIn(firstColumn, lastColumn, firstRow, lastRow) > kMaxCollected) {
      return false;
    }
    std::size_t count = 0;
    for (uint32_t r = firstRow; r <= lastRow; ++r) {
      const std::size_t cell = static_cast<std::size_t>(r) * columns_;
      const uint32_t end = cellStart_[cell + lastColumn + 1];
      for (uint32_t i = cellStart_[cell + firstColumn]; i < end; ++i) {
        const UvPoint& p = points_[i];
        const float d = uvDistance(p.u, p.v, pointU, pointV);
        collected[count] = neighborKey(d, p.vertex);
        count += d <= within ? 1 : 0;
      }
    }
    if (count >= wanted) {
      std::array<uint64_t, kMaxCollected> sorted;
      sortWithin(std::span<const uint64_t>(collected.data(), count), within, wanted,
                 std::span<uint64_t>(sorted.data(), count));
      std::copy_n(sorted.begin(), wanted, keys.begin());
      return true;
    }
    radius *= std::sqrt(kSurplus * static_cast<double>(wanted) /
                        static_cast<double>(std::max<std::size_t>(count, wanted / 4 + 1)));
  }
  return false;
}

}  // namespace quil::detail
