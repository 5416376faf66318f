#include "bind/baseCornerUvs.h"

#include "bind/meshFaces.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace quil::bind::detail {

BaseCornerUvs::BaseCornerUvs(const Mesh& base) {
  // The offsets are 32-bit: a mesh of more corners would fill far more memory than the machine has first.
  if (base.faceVertices.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("BASE has too many face corners to bind");
  }
  start_.assign(base.vertexCount() + 1, 0);
  const std::vector<FaceSpan> faces = usableFaces(base);
  // Counting pass, then a fill pass into one list: no list per vertex.
  for (const FaceSpan& face : faces) {
    for (std::size_t k = face.first; k < face.first + static_cast<std::size_t>(face.count); ++k) {
      if (cornerUv(base, k) >= 0) {
        ++start_[static_cast<std::size_t>(base.faceVertices[k]) + 1];
      }
    }
  }
  for (std::size_t k = 1; k < start_.size(); ++k) {
    start_[k] += start_[k - 1];
  }
  uvs_.resize(start_.back());
  std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
  for (const FaceSpan& face : faces) {
    for (std::size_t k = face.first; k < face.first + static_cast<std::size_t>(face.count); ++k) {
      const std::int32_t uv = cornerUv(base, k);
      if (uv >= 0) {
        uvs_[fill[static_cast<std::size_t>(base.faceVertices[k])]++] = uv;
      }
    }
  }
  // Drop repeats in place, vertex by vertex, and close the gaps.
  std::uint32_t out = 0;
  for (std::size_t vertex = 0; vertex + 1 < start_.size(); ++vertex) {
    const auto begin = uvs_.begin() + static_cast<std::ptrdiff_t>(start_[vertex]);
    const auto end = uvs_.begin() + static_cast<std::ptrdiff_t>(start_[vertex + 1]);
    std::sort(begin, end);
    const auto last = std::unique(begin, end);
    start_[vertex] = out;
    for (auto it = begin; it != last; ++it) {
      uvs_[out++] = *it;
    }
  }
  start_.back() = out;
  // Sized for every corner at first: most vertices have one UV for several corners.
  uvs_.resize(out);
  uvs_.shrink_to_fit();
  keepOnePerVertex();
}

void BaseCornerUvs::keepOnePerVertex() {
  const std::size_t vertices = start_.size() - 1;
  for (std::size_t vertex = 0; vertex < vertices; ++vertex) {
    if (start_[vertex + 1] - start_[vertex] > 1) {
      return;
    }
  }
  if (vertices == 0) {
    return;
  }
  std::vector<std::int32_t> one(vertices, -1);
  for (std::size_t vertex = 0; vertex < vertices; ++vertex) {
    if (start_[vertex + 1] > start_[vertex]) {
      one[vertex] = uvs_[start_[vertex]];
    }
  }
  uvs_ = std::move(one);
  std::vector<std::uint32_t>().swap(start_);
}

}  // namespace quil::bind::detail
