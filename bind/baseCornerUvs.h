#pragma once

#include "bind/faceBinding.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quil::bind::detail {

/// The UVs of every BASE vertex: one per distinct UV index among its face corners (a vertex on
/// a seam has several), taken from the usable faces only.
class BaseCornerUvs {
 public:
  /// @param[in] base  the mesh whose vertices are bound
  explicit BaseCornerUvs(const Mesh& base);

  /// UV indices of vertex k, ascending; empty when it has none.
  std::span<const std::int32_t> of(std::size_t vertex) const {
    if (start_.empty()) {
      const std::int32_t* uv = uvs_.data() + vertex;
      return {uv, *uv >= 0 ? std::size_t{1} : std::size_t{0}};
    }
    return {uvs_.data() + start_[vertex], uvs_.data() + start_[vertex + 1]};
  }

 private:
  // Without a seam, one UV (or -1) a vertex, no offsets.
  void keepOnePerVertex();

  std::vector<std::uint32_t> start_;  // #V + 1 offsets into uvs_; empty when uvs_ holds one a vertex
  std::vector<std::int32_t> uvs_;
};

}  // namespace quil::bind::detail
