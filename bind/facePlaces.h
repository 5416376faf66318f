#pragma once

#include "bind/faceBinding.h"
#include "bind/preTriangles.h"
#include "bind/triangleGeometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quil::bind::detail {

class FaceBinder;

/// A place the face binder found for a BASE vertex from its UVs: a triangle of PRE's cut faces and
/// the PRE point there.
struct UvPlace {
  /// index into PreTriangles::triangles
  std::uint32_t triangle = 0;
  Vec3 point{};
};

/// The face binder one vertex at a time, telling the places it weighed, for binders that start
/// from the UV places and look further in 3D.
class FacePlaceFinder {
 public:
  /// @param[in] base, pre  as bindToFaces reads them; both must outlive the finder
  /// @param[in] options    as bindToFaces reads them; the members are not read: the caller picks
  ///                       the vertices it binds
  FacePlaceFinder(const Mesh& base, const Mesh& pre, const FaceBindOptions& options);
  ~FacePlaceFinder();
  FacePlaceFinder(const FacePlaceFinder&) = delete;
  FacePlaceFinder& operator=(const FacePlaceFinder&) = delete;

  /// PRE's faces cut into triangles, as the bindings name them.
  const PreTriangles& triangles() const;

  /// BASE vertex k bound as bindToFaces binds it.
  PointBinding bind(std::size_t vertex);

  /// The places of the vertex bound last: every triangle holding one of its UVs (a seam vertex's
  /// over all its UVs), or the one it was bound to when its UVs lie outside every face; empty when
  /// it was bound without UVs or left unbound for want of anything to bind to.
  std::span<const UvPlace> places() const;

  /// A binding to nothing, as the face binder leaves a vertex outside the members.
  static PointBinding unbound();

 private:
  std::unique_ptr<FaceBinder> binder_;
};

}  // namespace quil::bind::detail
