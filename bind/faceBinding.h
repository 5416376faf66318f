#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "common/correspondence.h"
#include "common/mesh.h"

namespace quil::bind {

/// How one BASE vertex was bound.
enum class BindStatus : std::uint8_t {
  /// its UV lies inside exactly one UV triangle of PRE (over all of the vertex's corner UVs)
  InsideFace,
  /// its UV lies inside several UV triangles; the one whose PRE point is nearest in 3D was taken
  ResolvedByPosition,
  /// its UV lies outside every UV triangle; bound to the nearest point of the nearest one
  OutsideFaces,
  /// it has no UV; bound to the nearest point of PRE's surface in 3D
  NearestSurface,
  /// bound to one vertex alone (weights 1, 0, 0), as a search that found no triangle does
  FellBack,
  /// not bound (not a member, beyond the maximum distance, or nothing to bind to): the point keeps its
  /// position
  Unbound,
};

/// One BASE vertex's binding (PRE vertex indices and single-precision barycentric weights; unbound: -1
/// and NaN), and how good it is.
struct PointBinding : Correspondence {
  BindStatus status = BindStatus::Unbound;
  /// UV distance from the vertex's UV to its bound UV point (0 inside a face); NaN when the vertex
  /// was bound without UVs (NearestSurface), had nothing to bind to or is not a member
  float uvGap = 0.0f;
  /// 3D distance from the PRE point the vertex's UVs place it at to the point it is bound to: 0
  /// where the UV place was kept (always so for the face binder)
  double surfaceShift = 0.0;
  /// 3D distance from the vertex to its bound PRE point, as the stored weights place it; a vertex
  /// left Unbound by the maximum distance keeps the distance it was refused for; NaN when there
  /// was nothing to bind to or the vertex is not a member
  double distance = 0.0;
};

struct FaceBindOptions {
  /// a vertex whose bound PRE point is farther than this in 3D (or whose distance is not a
  /// number) is left Unbound; no limit when empty
  std::optional<double> maxDistance;
  /// the BASE vertices to bind, as a deformer's set holds them (a view: the list must outlive the
  /// call); every other vertex, and an index that names none, is left Unbound; every vertex is
  /// bound when not given
  std::optional<std::span<const std::int32_t>> members;
  /// called once, when the binder has read all it reads of the meshes' face lists (faceCounts,
  /// faceVertices, faceUvs) and of PRE's UVs (u, v), and before it binds a vertex: the caller may
  /// free them then
  std::function<void()> facesRead;
};

/// Binds every BASE vertex to a triangle of one face of PRE, found in UV space from the face's own
/// corner UVs (seams and islands respected); ties and near misses are settled by 3D position.
/// @param[in] base     #B vertices to bind
/// @param[in] pre      the mesh bound to (the node's inMesh/preMesh topology)
/// @param[in] options  limits
/// @return #B list of bindings, entry k for BASE vertex k
/// - A UV counts as inside a triangle within 1e-6 of its barycentric range (a vertex on an island's
///   rim, rounded to single precision, is no gap); its weights are then clamped to the triangle.
/// - Several triangles holding the vertex's UVs: the one whose point is nearest in 3D, ties to the
///   lower triangle; ResolvedByPosition only when their points differ (a seam vertex found on
///   each of its islands at one place stays InsideFace).
/// - Outside every triangle: the nearest points of the triangles nearest in UV to each UV; those
///   within twice the smallest gap compete in 3D.
/// - No usable UV on the vertex, or none on PRE: the nearest point of PRE's surface in 3D.
/// - Malformed lists are never read past: a face with an index that names nothing is skipped (see
///   detail::usableFaces); a UV or position that is not finite is no UV or position. The result
///   depends only on the inputs.
std::vector<PointBinding> bindToFaces(const Mesh& base, const Mesh& pre, const FaceBindOptions& options);

}  // namespace quil::bind
