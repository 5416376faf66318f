/*
 * Sorts UV boxes into grid cells laid out as one offset table over one item list, and hands boxes
 * spanning too many cells to a tree. The constructor picks the cell size from the boxes' median
 * extent, counts the entries of each cell, turns the counts into offsets, and then fills the list
 * in a second pass. Building and querying both go through cellOf, so a point inside a gridded box
 * lands in a cell that lists that box. A query reads one cell and then the tree.
 */
#include "bind/uvTriangleGrid.h"

#include <algorithm>
#include <cmath>

namespace quil::bind::detail {

namespace {

// A triangle whose box spans more cells than this goes to the tree.
constexpr double kMostCellsPerItem = 16.0;

// Box j of the result belongs to items[j], the order by which visitContaining maps a tree hit back
// to its item.
std::vector<BoxTree<2>::Box> largeBoxes(const std::vector<BoxTree<2>::Box>& boxes,
                                        const std::vector<std::uint32_t>& items) {
  std::vector<BoxTree<2>::Box> result;
  result.reserve(items.size());
  for (const std::uint32_t k : items) {
    result.push_back(boxes[k]);
  }
  return result;
}

}  // namespace

UvTriangleGrid::UvTriangleGrid(const std::vector<BoxTree<2>::Box>& boxes) : large_(std::vector<BoxTree<2>::Box>{}) {
  if (boxes.empty()) {
    // One cell with offsets 0 and 0; the default end of -1 lies below the origin of 0, so queries
    // skip the grid.
    start_.assign(2, 0);
    return;
  }
  double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
  std::vector<double> extents;
  extents.reserve(boxes.size());
  for (const auto& b : boxes) {
    for (int d = 0; d < 2; ++d) {
      lo[d] = std::min(lo[d], b.lo[d]);
      hi[d] = std::max(hi[d], b.hi[d]);
    }
    extents.push_back(std::max(b.hi[0] - b.lo[0], b.hi[1] - b.lo[1]));
  }
  // Cells of a typical triangle's size, but no more cells than a few per triangle.
  std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2), extents.end());
  const double typical = extents[extents.size() / 2];
  std::vector<double>().swap(extents);  // the cells' room is needed next
  const double width = hi[0] - lo[0], height = hi[1] - lo[1];
  const double count = static_cast<double>(boxes.size());
  // The square root bounds the cell count near four per box: 100 boxes over a 10 by 10 area give
  // cells of at least 0.5, so about 400.
  double cell = std::max(typical, std::sqrt(width * height / (4.0 * count)));
  cell = std::max({cell, width / 65536.0, height / 65536.0});
  if (!(cell > 0.0) || !std::isfinite(cell)) {
    cell = std::max(width, height) > 0.0 ? std::max(width, height) : 1.0;
  }
  originU_ = lo[0];
  originV_ = lo[1];
  endU_ = hi[0];
  endV_ = hi[1];
  inverseCell_ = 1.0 / cell;
  // At least one column and row, since cellOf computes cells - 1, which would wrap at zero.
  columns_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::min(std::ceil(width * inverseCell_), 65536.0)));
  rows_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::min(std::ceil(height * inverseCell_), 65536.0)));

  // Which items are small enough, and the cell range of each: counted, then filled.
  start_.assign(columns_ * rows_ + 1, 0);
  std::vector<std::uint32_t> small;
  small.reserve(boxes.size());
  // The cell offsets are 32-bit: beyond this many items everything goes to the tree.
  const bool gridFits = boxes.size() < (std::size_t{1} << 27);
  for (std::uint32_t k = 0; k < boxes.size(); ++k) {
    const auto& b = boxes[k];
    const std::size_t c0 = cellOf(b.lo[0], originU_, columns_), c1 = cellOf(b.hi[0], originU_, columns_);
    const std::size_t r0 = cellOf(b.lo[1], originV_, rows_), r1 = cellOf(b.hi[1], originV_, rows_);
    if (!gridFits || static_cast<double>(c1 - c0 + 1) * static_cast<double>(r1 - r0 + 1) > kMostCellsPerItem) {
      largeItems_.push_back(k);
      continue;
    }
    small.push_back(k);
    for (std::size_t r = r0; r <= r1; ++r) {
      for (std::size_t c = c0; c <= c1; ++c) {
        // Counted one slot late, so that the running sum yields starts: counts 2, 0, 3 become
        // offsets 0, 2, 2, 5.
        ++start_[r * columns_ + c + 1];
      }
    }
  }
  for (std::size_t k = 1; k < start_.size(); ++k) {
    start_[k] += start_[k - 1];
  }
  items_.resize(start_.back());
  std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
  for (const std::uint32_t k : small) {
    const auto& b = boxes[k];
    // Must give the same ranges as the counting pass, or entries would spill into another cell's
    // slots.
    const std::size_t c0 = cellOf(b.lo[0], originU_, columns_), c1 = cellOf(b.hi[0], originU_, columns_);
    const std::size_t r0 = cellOf(b.lo[1], originV_, rows_), r1 = cellOf(b.hi[1], originV_, rows_);
    for (std::size_t r = r0; r <= r1; ++r) {
      for (std::size_t c = c0; c <= c1; ++c) {
        items_[fill[r * columns_ + c]++] = k;
      }
    }
  }
  large_ = BoxTree<2>(largeBoxes(boxes, largeItems_));
}

}  // namespace quil::bind::detail
