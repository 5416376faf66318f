#pragma once

#include "bind/faceBinding.h"
#include "bind/triangleGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quil::bind::detail {

/// One triangle cut from a face of PRE.
struct PreTriangle {
  /// PRE vertex indices of its corners
  std::array<std::int32_t, 3> vertex{};
};

/// An ascending list of triangle indices, held as its length alone while it names every triangle:
/// the usual case, where a list would take four bytes a triangle for nothing.
class TriangleSubset {
 public:
  class Iterator {
   public:
    Iterator(const TriangleSubset* subset, std::size_t at) : subset_(subset), at_(at) {}
    std::uint32_t operator*() const { return (*subset_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    const TriangleSubset* subset_;
    std::size_t at_;
  };

  /// Adds triangle t, above every triangle added before.
  void push_back(std::uint32_t t) { list_.push_back(t); }
  /// Drops the list when it names every one of `total` triangles (0 to total - 1, as ascending).
  void compact(std::size_t total) {
    if (!every_ && list_.size() == total) {
      every_ = true;
      count_ = total;
      std::vector<std::uint32_t>().swap(list_);
    }
  }
  std::size_t size() const { return every_ ? count_ : list_.size(); }
  bool empty() const { return size() == 0; }
  std::uint32_t operator[](std::size_t k) const { return every_ ? static_cast<std::uint32_t>(k) : list_[k]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  std::vector<std::uint32_t> list_;
  bool every_ = false;
  std::size_t count_ = 0;
};

/// PRE's faces cut into triangles, and which of them the two searches may use.
struct PreTriangles {
  std::vector<PreTriangle> triangles;
  /// UV indices of each triangle's corners (-1 when the face has no UV on some corner); apart from
  /// the triangles, so that a binder that has gathered the corners' UVs can free them
  std::vector<std::array<std::int32_t, 3>> uvs;
  /// triangles with UVs of some area and finite corner positions, in triangle order
  TriangleSubset uvUsable;
  /// triangles of some area in 3D (finite corner positions), in triangle order
  TriangleSubset surfaceUsable;
};

/// Cuts every usable face of PRE into triangles: in UV where the face has UVs of some area
/// (convex faces as fans, concave ones by ear clipping), else in the plane the face lies in
/// most nearly.
/// @param[in] pre  the mesh bound to
PreTriangles cutPreFaces(const Mesh& pre);

/// Binds to triangle tri with weights w, rounded to single precision as the stored arrays hold them;
/// a weight that rounding left a hair below 0 counts as 0 (stored weights lie in [0, 1]).
void placeOnTriangle(const PreTriangle& tri, Barycentric w, PointBinding& binding);

}  // namespace quil::bind::detail
