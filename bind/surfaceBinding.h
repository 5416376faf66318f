#pragma once

#include "bind/faceBinding.h"

#include <limits>
#include <vector>

namespace quil::bind {

/// How the surface binder judged BASE as a whole.
struct SurfaceCheck {
  /// BASE lies on PRE's surface, so its vertices were moved to the nearest points near their UV
  /// places; false: BASE is a mesh of other proportions, and the UV places stand for every vertex
  bool onSurface = true;
  /// median, over a sample of the vertices that have a UV place, of their 3D distance to PRE's
  /// surface near it; NaN when no vertex has one
  double medianOffset = std::numeric_limits<double>::quiet_NaN();
  /// median edge length of PRE's triangles; NaN when PRE has none
  double medianEdge = std::numeric_limits<double>::quiet_NaN();
};

/// BASE counts as lying on PRE's surface while its median offset is at most this many of PRE's
/// median edges: well above what another tessellation of the same surface lies off it (even an
/// edge that spans 60 degrees of arc lies 0.13 of its length off the arc at most), well below how
/// far a reshaped mesh lies.
inline constexpr double kSurfaceCopyOffset = 0.25;

/// Binds every BASE vertex to the point of PRE's surface nearest to it in 3D, looked for only near
/// the place its UVs give: UV finds the place, 3D pins it. Same lists and options as bindToFaces.
/// @param[in] base     #B vertices to bind
/// @param[in] pre      the mesh bound to (the node's inMesh/preMesh topology)
/// @param[in] options  limits; maxDistance is measured to the point finally bound
/// @param[out] check   how BASE as a whole was judged
/// @return #B list of bindings, entry k for BASE vertex k; status and uvGap tell how the UV place
///         was found (as bindToFaces gives them), surfaceShift how far the point moved from it
/// - The UV places of a vertex: the PRE triangles that hold its UVs (a seam vertex's over all of
///   them), or the one bindToFaces binds it to when its UVs lie outside every face.
/// - Near a place P at 3D distance d from the vertex: the triangles reached from P's triangle
///   within r = 2d + 0.25 x (P's triangle's longest edge) of P, through vertices that lie within r
///   and edges that pass within r, whichever triangles share them (so across UV seams). The
///   nearest point of the surface lies within 2d of P, and the surface between them within that
///   where PRE bends by less than a right angle; another piece of PRE, or a sheet near in 3D that
///   joins P's only beyond r (the other lip, the other side of a fold), is not reached.
/// - The point bound is the nearest to the vertex over the triangles reached; the UV place is kept
///   unless that point is nearer and apart from it. A search that would reach more than 16384
///   triangles (far more than a sane offset reaches), or whose r is not finite, keeps the UV place;
///   so do all once the searches of one bind have reached 256 triangles per BASE vertex (and some
///   four million more), which bounds the time a BASE largely far off PRE can take.
/// - When BASE's sampled median offset exceeds kSurfaceCopyOffset of PRE's median edge, nothing
///   moves: the result equals bindToFaces (check.onSurface false).
/// - Vertices without UVs are bound as bindToFaces binds them (the nearest point in 3D).
std::vector<PointBinding> bindToSurface(const Mesh& base, const Mesh& pre, const FaceBindOptions& options,
                                        SurfaceCheck& check);

/// bindToSurface without the account of the check.
std::vector<PointBinding> bindToSurface(const Mesh& base, const Mesh& pre, const FaceBindOptions& options);

}  // namespace quil::bind
