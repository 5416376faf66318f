#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bind/faceBinding.h"
#include "bind/surfaceBinding.h"
#include "binding/bindingFile.h"
#include "common/mesh.h"

/// What the binding report reads of one mesh: of its lists the positions and, for the image, the first UV
/// set's UVs, corner counts and corner UV indices (no corner vertices); kept apart because the host takes
/// the mesh's own lists. Besides, what the report works out of the faces.
struct ReportMesh : quil::Mesh {
  /// #V lists: the UV of each vertex's first face corner; NaN for a vertex without UV
  std::vector<float> vertexU, vertexV;
  /// the longest edge of any face, in 3D
  double longestEdge = 0.0;
};

/// What of a mesh a report needs: a node binding's summary needs PRE's positions and longest edge only,
/// the per-vertex report also the vertices' positions and UVs, the image the UV layout.
enum class ReportParts { Positions, PerVertex, Image };

/// @param[in] mesh   mesh read by readObj or from the host
/// @param[in] parts  what to keep; each kind includes the ones before it
ReportMesh reportMeshOf(const quil::Mesh& mesh, ReportParts parts);

/// The parts a run's report needs.
ReportParts reportPartsFor(bool perVertex, bool image);

/// One BASE vertex in the report.
struct PointReport {
  quil::bind::BindStatus status = quil::bind::BindStatus::Unbound;
  /// UV distance from the vertex's UV to its bound UV point
  float uvGap = 0.0f;
  /// 3D distance from the vertex to its bound PRE point
  double distance = 0.0;
  /// 3D distance from the PRE point its UV places it at to the point it is bound to (surface bindings)
  double surfaceShift = 0.0;
};

/// A whole binding's report.
struct BindingReport {
  quil::io::BindingMethod method = quil::io::BindingMethod::Node;
  std::vector<PointReport> points;
  /// node bindings: triangles spanning more than 3 times PRE's longest edge
  std::size_t spikes = 0;
  /// surface bindings: how BASE as a whole was judged
  quil::bind::SurfaceCheck surfaceCheck;
};

/// The vertex a line of the node's search reports as not inside any triangle ("Not inside---7-----at---50").
std::optional<std::uint32_t> reportedFallback(const std::string& infoLine);

/// The report of a face or surface binding, from the binder's own account of each vertex.
/// @param[in] bindings  the binder's result
/// @param[in] method    Faces or Surface
/// @param[in] check     Surface: how the binder judged BASE as a whole
BindingReport faceBindingReport(const std::vector<quil::bind::PointBinding>& bindings,
                                quil::io::BindingMethod method = quil::io::BindingMethod::Faces,
                                const quil::bind::SurfaceCheck& check = {});

/// The report of a node binding. Fallen-back points are those the search reported; the others are
/// inside their triangle; a point without data is left in place.
/// @param[in] binding   the node's stored binding
/// @param[in] fellBack  #B flags: the search reported the point (may be shorter)
/// @param[in] base      BASE as the report reads it (without its per-vertex data: no gaps and distances)
/// @param[in] pre       PRE as the report reads it
BindingReport nodeBindingReport(const quil::io::StoredBinding& binding, const std::vector<bool>& fellBack,
                                const ReportMesh& base, const ReportMesh& pre);

/// The one summary line, e.g. "quilmorph: binding by faces, 100 points: 90 inside a face, ...", and for
/// faces and surface the largest and 99th-percentile 3D distance of the bound points.
std::string reportSummary(const BindingReport& report);

/// One row per BASE vertex: index,status,uv_gap,distance,surface_shift.
std::string reportCsv(const BindingReport& report);

/// PRE's UV layout with BASE's vertices marked by status, as PNG bytes.
/// @param[in] report  the report
/// @param[in] base    BASE (its vertex UVs)
/// @param[in] pre     PRE (its UV layout)
/// @param[in] size    width and height in pixels
std::string reportImagePng(const BindingReport& report, const ReportMesh& base, const ReportMesh& pre, int size);
