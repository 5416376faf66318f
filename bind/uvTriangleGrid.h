#pragma once

#include "bind/boxTree.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quil::bind::detail {

/// Uniform grid over the boxes of UV triangles, for the question asked of every BASE UV: which
/// triangles' boxes hold it. Cells are about as large as a typical triangle, so a query reads one
/// cell of a few triangles. A triangle that would fill many cells goes to a box tree instead, so
/// that the grid's size stays a small multiple of the triangle count whatever the sizes.
class UvTriangleGrid {
 public:
  /// @param[in] boxes  #I finite boxes of some area; item i is boxes[i]
  explicit UvTriangleGrid(const std::vector<BoxTree<2>::Box>& boxes);

  /// Calls visit(item) for every item whose box may hold (u, v): every item of its cell, and the
  /// large items whose box holds it; until visit returns false. A finite (u, v) is needed.
  template <class Visit>
  void visitContaining(double u, double v, Visit&& visit) const {
    if (u >= originU_ && v >= originV_ && u <= endU_ && v <= endV_) {
      const std::size_t cell = cellOf(v, originV_, rows_) * columns_ + cellOf(u, originU_, columns_);
      for (std::uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
        if (!visit(items_[k])) {
          return;
        }
      }
    }
    large_.visitContaining({u, v}, [&](std::uint32_t k) { return visit(largeItems_[k]); });
  }

 private:
  std::size_t cellOf(double x, double origin, std::size_t cells) const {
    const double at = (x - origin) * inverseCell_;
    // Tested before the conversion, which a value out of range (or not a number) would make undefined.
    return !(at >= 0.0) ? 0 : (at >= static_cast<double>(cells - 1) ? cells - 1 : static_cast<std::size_t>(at));
  }

  double originU_ = 0.0, originV_ = 0.0, endU_ = -1.0, endV_ = -1.0;
  double inverseCell_ = 0.0;
  std::size_t columns_ = 1, rows_ = 1;
  std::vector<std::uint32_t> start_;  // columns_ * rows_ + 1 offsets into items_
  std::vector<std::uint32_t> items_;
  std::vector<std::uint32_t> largeItems_;
  BoxTree<2> large_;
};

}  // namespace quil::bind::detail
