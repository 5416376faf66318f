/*
 * Turns a finished binding into a per-vertex account of how each BASE vertex was bound, and writes
 * that account as a summary line, CSV rows or a PNG. reportPartsFor picks how much of a mesh to
 * keep and reportMeshOf reduces the mesh to that. faceBindingReport copies what the binder
 * recorded, while nodeBindingReport has to measure the gaps and distances again from the stored
 * weights. The three writers take the resulting BindingReport and share no state; the image also
 * needs PRE kept with ReportParts::Image and BASE with its vertex UVs.
 */
#include "binding/bindingReport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <stb/stb_image_write.h>

#include "common/nodeMessages.h"

using quil::bind::BindStatus;

namespace {

double distance3(const double* p, const double* q) {
  const double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// These words are the status column of the CSV, so changing one changes the output format. The
// switch has no default, which lets a compiler warn about a status added later; a value outside
// the enum falls through to "unbound".
const char* statusName(BindStatus status) {
  switch (status) {
    case BindStatus::InsideFace: return "inside";
    case BindStatus::ResolvedByPosition: return "resolved";
    case BindStatus::OutsideFaces: return "outside";
    case BindStatus::NearestSurface: return "no_uv";
    case BindStatus::FellBack: return "fallback";
    case BindStatus::Unbound: return "unbound";
  }
  return "unbound";
}

// Colours of the report image, one per status.
std::array<unsigned char, 3> statusColour(BindStatus status) {
  switch (status) {
    case BindStatus::InsideFace: return {60, 200, 80};
    case BindStatus::ResolvedByPosition: return {70, 140, 255};
    case BindStatus::OutsideFaces: return {255, 200, 0};
    case BindStatus::NearestSurface: return {220, 80, 255};
    case BindStatus::FellBack: return {255, 40, 40};
    case BindStatus::Unbound: return {255, 255, 255};
  }
  return {255, 255, 255};
}

// Nine significant digits are enough to tell any two floats apart: 0.1f, widened to double, prints
// as 0.100000001. Doubles are shortened to the same nine digits. snprintf returns the length it
// wanted to write, hence the clamp to what the buffer can hold.
void appendNumber(std::string& out, double value) {
  char digits[32];
  const int length = std::snprintf(digits, sizeof digits, "%.9g", value);
  if (length > 0) out.append(digits, std::min(static_cast<size_t>(length), sizeof digits - 1));
}

}  // namespace

// The image wins over perVertex because Image already includes the per-vertex lists.
ReportParts reportPartsFor(bool perVertex, bool image) {
  return image ? ReportParts::Image : perVertex ? ReportParts::PerVertex : ReportParts::Positions;
}

// One walk over the face corners finds both the longest edge and the vertex UVs. The corner counts
// must fit within faceVertices, and each vertex listed there needs its three coordinates in
// positions.
ReportMesh reportMeshOf(const quil::Mesh& mesh, ReportParts parts) {
  ReportMesh r;
  r.positions = mesh.positions;
  // With Positions n is 0, so the UV lists stay empty and the vertex < n test below skips all UV
  // work, while longestEdge is still worked out.
  const size_t n = parts == ReportParts::Positions ? 0 : mesh.vertexCount();
  const float none = std::numeric_limits<float>::quiet_NaN();
  r.vertexU.assign(n, none);
  r.vertexV.assign(n, none);
  // Marks vertices that already took a UV. It is set only when a corner has a usable UV index, so
  // a vertex whose first corner has none takes the UV of a later corner, and on a seam the first
  // usable corner decides.
  std::vector<bool> seen(n, false);
  size_t corner = 0;
  for (const int32_t count : mesh.faceCounts) {
    for (int32_t k = 0; k < count; ++k) {
      const auto vertex = static_cast<size_t>(mesh.faceVertices[corner + static_cast<size_t>(k)]);
      // The modulo closes the face: in a quad, corner 3 pairs with corner (3 + 1) % 4 = 0.
      const size_t next = static_cast<size_t>(mesh.faceVertices[corner + static_cast<size_t>((k + 1) % count)]);
      r.longestEdge = std::max(r.longestEdge, distance3(&mesh.positions[3 * vertex], &mesh.positions[3 * next]));
      const size_t at = corner + static_cast<size_t>(k);
      const int32_t uv = at < mesh.faceUvs.size() ? mesh.faceUvs[at] : -1;
      if (vertex < n && !seen[vertex] && uv >= 0 && static_cast<size_t>(uv) < std::min(mesh.u.size(), mesh.v.size())) {
        seen[vertex] = true;
        r.vertexU[vertex] = mesh.u[static_cast<size_t>(uv)];
        r.vertexV[vertex] = mesh.v[static_cast<size_t>(uv)];
      }
    }
    corner += static_cast<size_t>(count);
  }
  if (parts == ReportParts::Image) {
    r.u = mesh.u;
    r.v = mesh.v;
    r.faceCounts = mesh.faceCounts;
    r.faceUvs = mesh.faceUvs;
  }
  return r;
}

std::optional<std::uint32_t> reportedFallback(const std::string& infoLine) {
  using quil::messages::kNotInside;
  // A line shorter than the prefix compares as unequal, so it ends here and the pointer below
  // never starts past the end of the line.
  if (infoLine.compare(0, kNotInside.size(), kNotInside) != 0) return std::nullopt;
  std::uint32_t index = 0;
  const char* first = infoLine.data() + kNotInside.size();
  // Parsing stops at the first character that is not a digit, so "7-----at---50" after the prefix
  // gives 7. A missing number, or one too large for 32 bits, gives nullopt.
  const auto [end, ec] = std::from_chars(first, infoLine.data() + infoLine.size(), index);
  if (ec != std::errc() || end == first) return std::nullopt;
  return index;
}

BindingReport faceBindingReport(const std::vector<quil::bind::PointBinding>& bindings, quil::io::BindingMethod method,
                                const quil::bind::SurfaceCheck& check) {
  BindingReport report;
  report.method = method;
  report.surfaceCheck = check;
  report.points.reserve(bindings.size());
  for (const quil::bind::PointBinding& b : bindings)
    report.points.push_back({b.status, b.uvGap, b.distance, b.surfaceShift});
  return report;
}

// Rebuilds each bound point from its three PRE vertices and weights, since the stored binding has
// no status, gap or distance. A point that lacks data, or names a vertex PRE doesn't have, keeps
// the default zeros and adds no spike.
BindingReport nodeBindingReport(const quil::io::StoredBinding& binding, const std::vector<bool>& fellBack,
                                const ReportMesh& base, const ReportMesh& pre) {
  BindingReport report;
  report.method = quil::io::BindingMethod::Node;
  report.points.resize(binding.points.size());
  const size_t preCount = pre.positions.size() / 3;
  // Scaled from PRE's own longest edge, so the test doesn't depend on the scene's units. With a
  // longest edge of 2, a triangle counts once its span exceeds 6; exactly 6 does not.
  const double spikeLength = 3.0 * pre.longestEdge;
  for (size_t i = 0; i < binding.points.size(); ++i) {
    const quil::Correspondence& p = binding.points[i];
    PointReport& r = report.points[i];
    const auto a = static_cast<size_t>(p.a), b = static_cast<size_t>(p.b), c = static_cast<size_t>(p.c);
    if (!p.bound() || a >= preCount || b >= preCount || c >= preCount) {
      r.status = BindStatus::Unbound;
      continue;
    }
    // fellBack may be shorter than the list of points; those past its end count as inside.
    r.status = i < fellBack.size() && fellBack[i] ? BindStatus::FellBack : BindStatus::InsideFace;
    // Without a BASE position for this point the distance stays 0.
    if (3 * i + 2 < base.positions.size()) {
      const double wa = p.wa, wb = p.wb, wc = p.wc;
      double bound[3];
      for (size_t k = 0; k < 3; ++k) {
        bound[k] = (wa * pre.positions[3 * a + k] + wb * pre.positions[3 * b + k]) + wc * pre.positions[3 * c + k];
      }
      r.distance = distance3(&base.positions[3 * i], bound);
    }
    // Skipped when either mesh was kept with Positions only, which leaves the gap at 0. If one of
    // the vertices involved has no UV, its NaN carries through and the gap becomes NaN.
    if (i < base.vertexU.size() && std::max({a, b, c}) < pre.vertexU.size()) {
      const float bu = (p.wa * pre.vertexU[a] + p.wb * pre.vertexU[b]) + p.wc * pre.vertexU[c];
      const float bv = (p.wa * pre.vertexV[a] + p.wb * pre.vertexV[b]) + p.wc * pre.vertexV[c];
      const float du = base.vertexU[i] - bu, dv = base.vertexV[i] - bv;
      r.uvGap = std::sqrt(du * du + dv * dv);
    }
    const double* pa = &pre.positions[3 * a];
    const double* pb = &pre.positions[3 * b];
    const double* pc = &pre.positions[3 * c];
    const double span = std::max({distance3(pa, pb), distance3(pb, pc), distance3(pc, pa)});
    // Counted once for each bound point, so two points bound to the same long triangle add two.
    if (span > spikeLength) ++report.spikes;
  }
  return report;
}

namespace {

// How far the bound points lie from their BASE vertices: the largest and the 99th percentile (nearest rank).
std::string distanceClause(const BindingReport& report) {
  // NaN distances are left out because nth_element needs values that can be ordered consistently.
  std::vector<double> distances;
  for (const PointReport& p : report.points) {
    if (p.status != BindStatus::Unbound && !std::isnan(p.distance)) distances.push_back(p.distance);
  }
  if (distances.empty()) return "; no point bound";
  // This is 99% of the count rounded up, less one for a zero-based index: 100 distances give 9999
  // / 100 - 1 = 98, the 99th smallest, and a single one gives 198 / 100 - 1 = 0.
  const size_t rank = (99 * distances.size() + 99) / 100 - 1;
  std::nth_element(distances.begin(), distances.begin() + static_cast<std::ptrdiff_t>(rank), distances.end());
  const double percentile = distances[rank];
  // nth_element leaves nothing smaller than the percentile from rank onward, so the largest value
  // must be in that tail and the rest need not be searched.
  const double largest = *std::max_element(distances.begin() + static_cast<std::ptrdiff_t>(rank), distances.end());
  std::string clause = "; 3D distance to the bound point: largest ";
  appendNumber(clause, largest);
  clause += ", 99th percentile ";
  appendNumber(clause, percentile);
  return clause;
}

// How many points the surface binder moved from their UV places, or why it moved none.
std::string surfaceClause(const BindingReport& report) {
  const quil::bind::SurfaceCheck& check = report.surfaceCheck;
  if (!check.onSurface) {
    std::string clause = "; BASE does not lie on PRE's surface (median distance ";
    appendNumber(clause, check.medianOffset);
    clause += " over PRE's median edge ";
    appendNumber(clause, check.medianEdge);
    return clause + "): every point keeps its UV place, as --method faces binds it";
  }
  size_t moved = 0;
  double largest = 0.0;
  for (const PointReport& p : report.points) {
    // Written as a negated comparison so that a NaN shift is skipped along with a zero one.
    if (p.status == BindStatus::Unbound || !(p.surfaceShift > 0.0)) continue;
    ++moved;
    largest = std::max(largest, p.surfaceShift);
  }
  std::string clause = "; " + std::to_string(moved) + " moved from their UV place to the nearest point (largest shift ";
  appendNumber(clause, largest);
  return clause + ")";
}

}  // namespace

std::string reportSummary(const BindingReport& report) {
  // Indexed by the numeric value of BindStatus, so a seventh status needs a larger array here as
  // well as a place in the texts below.
  std::array<size_t, 6> counts{};
  float largestGap = 0.0f;
  for (const PointReport& p : report.points) {
    ++counts[static_cast<size_t>(p.status)];
    // The order of the arguments matters: std::max returns its first one when the second is NaN,
    // so a gap without a value doesn't replace the largest found so far.
    if (p.status == BindStatus::OutsideFaces) largestGap = std::max(largestGap, p.uvGap);
  }
  const auto count = [&](BindStatus s) { return std::to_string(counts[static_cast<size_t>(s)]); };
  std::string line = "quilmorph: binding";
  if (report.method != quil::io::BindingMethod::Node) {
    const bool surface = report.method == quil::io::BindingMethod::Surface;
    line += std::string(surface ? " by surface, " : " by faces, ") + std::to_string(report.points.size()) +
            " points: " + count(BindStatus::InsideFace) + " inside a face, " + count(BindStatus::ResolvedByPosition) +
            " resolved by position among several, " + count(BindStatus::OutsideFaces) +
            " outside every face (largest UV gap ";
    appendNumber(line, static_cast<double>(largestGap));
    line += "), " + count(BindStatus::NearestSurface) + " without UV bound by position, " +
            count(BindStatus::FellBack) + " fallen back on one vertex, " + count(BindStatus::Unbound) +
            " left in place";
    if (surface) line += surfaceClause(report);
    return line + distanceClause(report);
  }
  line += " by the node's search, " + std::to_string(report.points.size()) +
          " points: " + count(BindStatus::InsideFace) + " inside a triangle, " + count(BindStatus::FellBack) +
          " fallen back on one vertex, " + count(BindStatus::Unbound) + " left in place; " +
          std::to_string(report.spikes) + " triangles span more than 3x PRE's longest edge";
  // The hint appears only if a point fell back or a triangle is too long. Node lines carry no
  // distance clause, because their summary may be made without the per-vertex data of BASE.
  if (counts[static_cast<size_t>(BindStatus::FellBack)] > 0 || report.spikes > 0) line += "; try --method surface";
  return line;
}

std::string reportCsv(const BindingReport& report) {
  std::string out = "index,status,uv_gap,distance,surface_shift\n";
  out.reserve(out.size() + report.points.size() * 40);
  for (size_t i = 0; i < report.points.size(); ++i) {
    const PointReport& p = report.points[i];
    out += std::to_string(i);
    out += ',';
    out += statusName(p.status);
    out += ',';
    if (p.status == BindStatus::Unbound) {
      // Together with the comma already written this leaves three empty fields, as in
      // "7,unbound,,,", so the row keeps the five columns of the header and shows no misleading
      // zeros.
      out += ",,\n";
      continue;
    }
    appendNumber(out, static_cast<double>(p.uvGap));
    out += ',';
    appendNumber(out, p.distance);
    out += ',';
    appendNumber(out, p.surfaceShift);
    out += '\n';
  }
  return out;
}

namespace {

// A square RGB image, stored row by row from the top with three bytes a pixel. It is filled by
// brace initialisation, so the order of the fields matters. u0 and v0 are the UV at the left
// column and the bottom row, and scale is pixels per UV unit.
struct Canvas {
  int size;
  std::vector<unsigned char> rgb;
  float u0, v0, scale;

  void put(int x, int y, std::array<unsigned char, 3> colour) {
    // Clipping here lets lines and vertex squares run over the border without checks of their own.
    if (x < 0 || y < 0 || x >= size || y >= size) return;
    const size_t at = 3 * (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x));
    rgb[at] = colour[0];
    rgb[at + 1] = colour[1];
    rgb[at + 2] = colour[2];
  }
  // Pixel of a UV; v grows upward.
  std::array<double, 2> pixel(float u, float v) const {
    return {static_cast<double>((u - u0) * scale),
            static_cast<double>(size - 1) - static_cast<double>((v - v0) * scale)};
  }
  // Takes one step per pixel along the longer axis, which leaves no holes. From (2, 5) to (6, 7)
  // there are 4 steps, and y rounds to 5, 6, 6, 7, 7. Two equal ends draw a single pixel.
  void line(std::array<double, 2> p, std::array<double, 2> q, std::array<unsigned char, 3> colour) {
    const double steps = std::ceil(std::max(std::fabs(q[0] - p[0]), std::fabs(q[1] - p[1])));
    if (!(steps < 4.0 * size)) return;  // not finite, or far off the canvas
    for (int k = 0; k <= static_cast<int>(steps); ++k) {
      const double t = steps > 0 ? k / steps : 0.0;
      put(static_cast<int>(std::lround(p[0] + (q[0] - p[0]) * t)),
          static_cast<int>(std::lround(p[1] + (q[1] - p[1]) * t)), colour);
    }
  }
};

// The callback through which stb hands over the encoded bytes; context is the string that receives
// them. It appends, so the data may come in several pieces.
void writeToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::string reportImagePng(const BindingReport& report, const ReportMesh& base, const ReportMesh& pre, int size) {
  // The UV range of both meshes, with a margin, fits the square.
  float lo[2] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
  float hi[2] = {-lo[0], -lo[1]};
  const auto extend = [&](float u, float v) {
    // A vertex without UV holds NaN, which must not reach the range.
    if (!std::isfinite(u) || !std::isfinite(v)) return;
    lo[0] = std::min(lo[0], u), hi[0] = std::max(hi[0], u);
    lo[1] = std::min(lo[1], v), hi[1] = std::max(hi[1], v);
  };
  for (size_t k = 0; k < pre.u.size() && k < pre.v.size(); ++k) extend(pre.u[k], pre.v[k]);
  for (size_t k = 0; k < base.vertexU.size(); ++k) extend(base.vertexU[k], base.vertexV[k]);
  // The range is still inverted if no finite UV was seen; the unit square then stands in for it.
  if (!(lo[0] <= hi[0])) lo[0] = lo[1] = 0.0f, hi[0] = hi[1] = 1.0f;
  // The larger side serves both axes, so the layout isn't stretched. The lower limit keeps the
  // division by extent finite when all UVs coincide.
  const float extent = std::max({hi[0] - lo[0], hi[1] - lo[1], 1e-6f});
  // The margin is 5% of the extent on each side, hence 1.1 in the scale. For UVs from 0 to 1 and a
  // size of 111 the scale is 100, so u = 0 lands on x = 5 and u = 1 on x = 105, while v = 0 lands
  // on y = 105 and v = 1 on y = 5.
  Canvas canvas{size, std::vector<unsigned char>(3 * static_cast<size_t>(size) * static_cast<size_t>(size), 24),
                lo[0] - 0.05f * extent, lo[1] - 0.05f * extent, static_cast<float>(size - 1) / (1.1f * extent)};

  // PRE's faces as UV outlines.
  size_t corner = 0;
  const std::array<unsigned char, 3> edge = {110, 110, 120};
  for (const int32_t count : pre.faceCounts) {
    for (int32_t k = 0; k < count; ++k) {
      const size_t at = corner + static_cast<size_t>(k), next = corner + static_cast<size_t>((k + 1) % count);
      // Leaves only this face; corner still advances by the full count below, so the faces after
      // it stay aligned with their corners.
      if (next >= pre.faceUvs.size() || at >= pre.faceUvs.size()) break;
      const int32_t a = pre.faceUvs[at], b = pre.faceUvs[next];
      if (a < 0 || b < 0 || static_cast<size_t>(a) >= pre.u.size() || static_cast<size_t>(b) >= pre.u.size()) continue;
      canvas.line(canvas.pixel(pre.u[static_cast<size_t>(a)], pre.v[static_cast<size_t>(a)]),
                  canvas.pixel(pre.u[static_cast<size_t>(b)], pre.v[static_cast<size_t>(b)]), edge);
    }
    corner += static_cast<size_t>(count);
  }
  // BASE's vertices as small squares, the well-bound first so that bad ones stay visible on top.
  const BindStatus order[] = {BindStatus::InsideFace,     BindStatus::ResolvedByPosition,
                              BindStatus::NearestSurface, BindStatus::OutsideFaces,
                              BindStatus::Unbound,        BindStatus::FellBack};
  // One pass over all points for each status, since later passes paint over earlier ones. A status
  // absent from the order would not be drawn.
  for (const BindStatus status : order) {
    // Points inside a face get 3 x 3 pixels, all others 5 x 5.
    const int radius = status == BindStatus::InsideFace ? 1 : 2;
    for (size_t i = 0; i < report.points.size() && i < base.vertexU.size(); ++i) {
      if (report.points[i].status != status || !std::isfinite(base.vertexU[i])) continue;
      const auto p = canvas.pixel(base.vertexU[i], base.vertexV[i]);
      const int x = static_cast<int>(std::lround(p[0])), y = static_cast<int>(std::lround(p[1]));
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) canvas.put(x + dx, y + dy, statusColour(status));
      }
    }
  }
  std::string png;
  // The last argument is the length of a row in bytes, three per pixel without padding, matching
  // the layout of Canvas.
  stbi_write_png_to_func(writeToString, &png, size, size, 3, canvas.rgb.data(), 3 * size);
  return png;
}
