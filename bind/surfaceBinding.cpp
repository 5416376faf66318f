#include "bind/surfaceBinding.h"

#include "bind/facePlaces.h"
#include "bind/preTriangles.h"
#include "bind/triangleGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace quil::bind {

namespace {

using detail::Barycentric;
using detail::PreTriangle;
using detail::UvPlace;
using detail::Vec3;

// How many vertices the check of BASE as a whole samples, and how many of PRE's triangles give
// the median edge.
constexpr std::size_t kCheckSamples = 1025;
constexpr std::size_t kEdgeSamples = 1 << 16;
// A flood that visits more triangles than this gives up and keeps the UV place: a sane offset
// reaches a few hundred, but coordinates far out of scale would reach all of PRE for every vertex.
constexpr std::size_t kFloodLimit = 1 << 14;
// All the floods of one bind together reach at most this many triangles per BASE vertex (and a
// fixed allowance): a sane BASE needs a few dozen, while a BASE half of whose vertices lie far
// off PRE would otherwise take kFloodLimit for each of them. Past it, the UV places stand.
constexpr std::size_t kFloodBudgetPerVertex = 256;
constexpr std::size_t kFloodBudgetBase = std::size_t{1} << 22;
// The reach beyond twice the vertex's distance from its UV place, in the place's triangle's
// longest edges: the nearest point lies within twice that distance of the place, and the surface
// between them within it too where PRE bends by less than a right angle between faces; the margin
// takes up the rest of the bend and rounding.
constexpr double kReachMargin = 0.25;
// A point nearest to the vertex that lies within this share of the place's triangle of the UV
// place is the place itself, as single-precision weights round it.
constexpr double kSamePlace = 1e-6;

// Per-triangle marks: it has some area in 3D; the current flood reached it.
constexpr std::uint8_t kUsable = 1, kReached = 2;

bool finite(const Vec3& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// The nearest point found so far.
struct Nearest {
  std::uint32_t triangle = 0;
  Barycentric weights{};
  double distance2 = INFINITY;
  bool found = false;
};

class SurfaceBinder {
 public:
  SurfaceBinder(const Mesh& base, const Mesh& pre, const FaceBindOptions& options)
      : base_(base),
        pre_(pre),
        options_(options),
        finder_(base, pre, placeOptions(options)),
        cut_(finder_.triangles()),
        triangleMarks_(cut_.triangles.size(), 0),
        aroundVertex_(pre.vertexCount(), 0),
        budget_(kFloodBudgetBase + kFloodBudgetPerVertex * base.vertexCount()) {
    for (const std::uint32_t t : cut_.surfaceUsable) {
      triangleMarks_[t] = kUsable;
    }
    linkVertices();
  }

  std::vector<PointBinding> bindAll(SurfaceCheck& check) {
    check.medianEdge = medianEdge();
    check.medianOffset = sampledOffset();
    check.onSurface = !(check.medianOffset > kSurfaceCopyOffset * check.medianEdge);
    if (!options_.members) {
      std::vector<PointBinding> result(base_.vertexCount());
      for (std::size_t k = 0; k < result.size(); ++k) {
        result[k] = limited(bindVertex(k, check.onSurface));
      }
      return result;
    }
    // As the face binder does: outside the set nothing is bound.
    std::vector<PointBinding> result(base_.vertexCount(), detail::FacePlaceFinder::unbound());
    for (const std::int32_t member : *options_.members) {
      const auto k = static_cast<std::size_t>(member);
      if (member >= 0 && k < result.size()) {
        result[k] = limited(bindVertex(k, check.onSurface));
      }
    }
    return result;
  }

 private:
  Vec3 prePosition(std::int32_t vertex) const {
    const std::size_t k = 3 * static_cast<std::size_t>(vertex);
    return {pre_.positions[k], pre_.positions[k + 1], pre_.positions[k + 2]};
  }

  Vec3 basePosition(std::size_t vertex) const {
    return {base_.positions[3 * vertex], base_.positions[3 * vertex + 1], base_.positions[3 * vertex + 2]};
  }

  // The places are found as the face binder finds them, unlimited; it tells when the faces are read.
  static FaceBindOptions placeOptions(const FaceBindOptions& options) {
    FaceBindOptions places;
    places.facesRead = options.facesRead;
    return places;
  }

  // For every PRE vertex, the triangles of some area in 3D that use it: one list, no list per vertex.
  void linkVertices() {
    // The offsets are 32-bit: PRE's triangles would fill far more memory than the machine has first.
    if (3 * cut_.surfaceUsable.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("PRE has too many triangles to bind to");
    }
    vertexStart_.assign(pre_.vertexCount() + 1, 0);
    for (const std::uint32_t t : cut_.surfaceUsable) {
      for (const std::int32_t v : cut_.triangles[t].vertex) {
        ++vertexStart_[static_cast<std::size_t>(v) + 1];
      }
    }
    for (std::size_t k = 1; k < vertexStart_.size(); ++k) {
      vertexStart_[k] += vertexStart_[k - 1];
    }
    vertexTriangles_.resize(vertexStart_.back());
    std::vector<std::uint32_t> next(vertexStart_.begin(), vertexStart_.end() - 1);
    for (const std::uint32_t t : cut_.surfaceUsable) {
      for (const std::int32_t v : cut_.triangles[t].vertex) {
        vertexTriangles_[next[static_cast<std::size_t>(v)]++] = t;
      }
    }
  }

  double longestEdge(const PreTriangle& tri) const {
    const Vec3 a = prePosition(tri.vertex[0]), b = prePosition(tri.vertex[1]), c = prePosition(tri.vertex[2]);
    return std::sqrt(std::max({detail::distance2(a, b), detail::distance2(b, c), detail::distance2(c, a)}));
  }

  double medianEdge() const {
    std::vector<double> edges;
    const std::size_t count = cut_.surfaceUsable.size();
    const std::size_t stride = std::max<std::size_t>(1, count / kEdgeSamples);
    for (std::size_t k = 0; k < count; k += stride) {
      const PreTriangle& tri = cut_.triangles[cut_.surfaceUsable[k]];
      for (int e = 0; e < 3; ++e) {
        edges.push_back(std::sqrt(detail::distance2(prePosition(tri.vertex[e]), prePosition(tri.vertex[(e + 1) % 3]))));
      }
    }
    return median(edges);
  }

  static double median(std::vector<double>& values) {
    if (values.empty()) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
  }

  // The median distance from BASE to PRE's surface near the UV places, over evenly spread
  // vertices (members only, when given); a flood that gave up counts as far.
  double sampledOffset() {
    const std::size_t count = options_.members ? options_.members->size() : base_.vertexCount();
    const std::size_t samples = std::min(count, kCheckSamples);
    std::vector<double> offsets;
    offsets.reserve(samples);
    for (std::size_t s = 0; s < samples; ++s) {
      const std::size_t at = samples > 1 ? s * (count - 1) / (samples - 1) : 0;
      std::size_t k = at;
      if (options_.members) {
        const std::int32_t member = (*options_.members)[at];
        if (member < 0 || static_cast<std::size_t>(member) >= base_.vertexCount()) {
          continue;
        }
        k = static_cast<std::size_t>(member);
      }
      const PointBinding placed = finder_.bind(k);
      if (finder_.places().empty()) {
        continue;
      }
      bool gaveUp = false;
      const PointBinding moved = nearestNearPlaces(k, placed, gaveUp);
      offsets.push_back(gaveUp || std::isnan(moved.distance) ? INFINITY : moved.distance);
    }
    return median(offsets);
  }

  PointBinding bindVertex(std::size_t vertex, bool onSurface) {
    const PointBinding placed = finder_.bind(vertex);
    if (!onSurface || finder_.places().empty()) {
      return placed;
    }
    bool gaveUp = false;
    return nearestNearPlaces(vertex, placed, gaveUp);
  }

  // The binding to the nearest point near the vertex's UV places, or `placed` where none is nearer.
  PointBinding nearestNearPlaces(std::size_t vertex, const PointBinding& placed, bool& gaveUp) {
    const Vec3 at = basePosition(vertex);
    const std::span<const UvPlace> places = finder_.places();
    if (!finite(at) || placed.status == BindStatus::Unbound) {
      return placed;
    }
    Nearest nearest;
    for (const UvPlace& place : places) {
      if (!flood(place, at, nearest)) {
        gaveUp = true;
        return placed;
      }
    }
    if (!nearest.found) {
      return placed;
    }
    PointBinding moved = boundTo(nearest, placed, at);
    // Judged by the points, not by their distances: off the surface, a small shift along it hardly
    // changes the distance.
    const double same = kSamePlace * longestEdge(cut_.triangles[places.front().triangle]);
    moved.surfaceShift = std::sqrt(detail::distance2(pointOf(moved), pointOf(placed)));
    if (!(moved.surfaceShift > same) || !(moved.distance <= placed.distance)) {
      return placed;
    }
    return moved;
  }

  Vec3 pointOf(const PointBinding& b) const {
    const Vec3 a = prePosition(b.a), p = prePosition(b.b), c = prePosition(b.c);
    const double wa = b.wa, wb = b.wb, wc = b.wc;
    return {(wa * a[0] + wb * p[0]) + wc * c[0], (wa * a[1] + wb * p[1]) + wc * c[1],
            (wa * a[2] + wb * p[2]) + wc * c[2]};
  }

  // The binding to the nearest point, with the account of the UV place it was found from.
  PointBinding boundTo(const Nearest& nearest, const PointBinding& placed, const Vec3& at) const {
    const PreTriangle& tri = cut_.triangles[nearest.triangle];
    PointBinding b = placed;
    detail::placeOnTriangle(tri, nearest.weights, b);
    // The distance of the point the stored weights give, as the blending reads it.
    b.distance = std::sqrt(detail::distance2(pointOf(b), at));
    if (!std::isfinite(b.wa) || !std::isfinite(b.wb) || !std::isfinite(b.wc) || std::isnan(b.distance)) {
      b.distance = INFINITY;  // never taken over the place
    }
    return b;
  }

  // Squared distance from p to triangle t, and the nearest point's weights.
  double distance2To(std::uint32_t t, const Vec3& p, Barycentric& w) const {
    const PreTriangle& tri = cut_.triangles[t];
    const Vec3 a = prePosition(tri.vertex[0]), b = prePosition(tri.vertex[1]), c = prePosition(tri.vertex[2]);
    w = detail::nearestOnTriangle3(p, a, b, c);
    const Vec3 q{(w[0] * a[0] + w[1] * b[0]) + w[2] * c[0], (w[0] * a[1] + w[1] * b[1]) + w[2] * c[1],
                 (w[0] * a[2] + w[1] * b[2]) + w[2] * c[2]};
    return detail::distance2(q, p);
  }

  // Squared distance from p to the box of triangle t.
  double boxDistance2(std::uint32_t t, const Vec3& p) const {
    const PreTriangle& tri = cut_.triangles[t];
    const double* a = &pre_.positions[3 * static_cast<std::size_t>(tri.vertex[0])];
    const double* b = &pre_.positions[3 * static_cast<std::size_t>(tri.vertex[1])];
    const double* c = &pre_.positions[3 * static_cast<std::size_t>(tri.vertex[2])];
    double box2 = 0.0;
    for (int d = 0; d < 3; ++d) {
      const double lo = std::min({a[d], b[d], c[d]}), hi = std::max({a[d], b[d], c[d]});
      const double out = p[d] < lo ? lo - p[d] : (p[d] > hi ? p[d] - hi : 0.0);
      box2 += out * out;
    }
    return box2;
  }

  void consider(std::uint32_t t, const Vec3& at, Nearest& nearest) const {
    if (!(triangleMarks_[t] & kUsable) || boxDistance2(t, at) > nearest.distance2) {
      return;
    }
    Barycentric w;
    const double d2 = distance2To(t, at, w);
    if (d2 < nearest.distance2 || (d2 == nearest.distance2 && nearest.found && t < nearest.triangle)) {
      nearest = {t, w, d2, true};
    }
  }

  // Visits the triangles near one place (see bindToSurface) and keeps the nearest point to `at`;
  // false when it gave up.
  bool flood(const UvPlace& place, const Vec3& at, Nearest& nearest) {
    const double r = 2.0 * std::sqrt(detail::distance2(at, place.point)) +
                     kReachMargin * longestEdge(cut_.triangles[place.triangle]);
    const double r2 = r * r;
    if (!std::isfinite(r2)) {
      return false;
    }
    clearMarks();
    triangleMarks_[place.triangle] |= kReached;
    queue_.push_back(place.triangle);
    // Charged when it ends, whether it gave up or not.
    struct Charge {
      std::size_t& budget;
      const std::vector<std::uint32_t>& queue;
      ~Charge() { budget -= std::min(budget, queue.size()); }
    } charge{budget_, queue_};
    for (std::size_t next = 0; next < queue_.size(); ++next) {
      const PreTriangle& tri = cut_.triangles[queue_[next]];
      consider(queue_[next], at, nearest);
      bool inside[3];
      for (int c = 0; c < 3; ++c) {
        inside[c] = detail::distance2(prePosition(tri.vertex[c]), place.point) <= r2;
        if (inside[c] && !spread(tri.vertex[c], -1)) {
          return false;
        }
      }
      for (int e = 0; e < 3; ++e) {
        const std::int32_t a = tri.vertex[e], b = tri.vertex[(e + 1) % 3];
        if (!inside[e] && !inside[(e + 1) % 3] && segmentDistance2(place.point, a, b) <= r2 && !spread(a, b)) {
          return false;
        }
      }
    }
    return true;
  }

  // Queues the unvisited triangles around vertex a (that also use b, when b is a vertex): those
  // joined to a reached one inside the reach. False past the flood's limit.
  bool spread(std::int32_t a, std::int32_t b) {
    const auto vertex = static_cast<std::size_t>(a);
    if (b < 0) {
      if (aroundVertex_[vertex]) {
        return true;
      }
      aroundVertex_[vertex] = 1;
      aroundVertices_.push_back(a);
    }
    for (std::uint32_t k = vertexStart_[vertex]; k < vertexStart_[vertex + 1]; ++k) {
      const std::uint32_t t = vertexTriangles_[k];
      if (triangleMarks_[t] & kReached) {
        continue;
      }
      const auto& v = cut_.triangles[t].vertex;
      if (b >= 0 && v[0] != b && v[1] != b && v[2] != b) {
        continue;
      }
      triangleMarks_[t] |= kReached;
      queue_.push_back(t);
      if (queue_.size() > kFloodLimit || queue_.size() > budget_) {
        return false;
      }
    }
    return true;
  }

  // Squared distance from p to the segment between PRE vertices a and b.
  double segmentDistance2(const Vec3& p, std::int32_t a, std::int32_t b) const {
    const Vec3 pa = prePosition(a), ab = detail::sub(prePosition(b), pa), ap = detail::sub(p, pa);
    const double length2 = detail::dot(ab, ab);
    double t = length2 > 0.0 ? detail::dot(ap, ab) / length2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const Vec3 q{pa[0] + t * ab[0], pa[1] + t * ab[1], pa[2] + t * ab[2]};
    return detail::distance2(q, p);
  }

  // Unmarks what the last flood reached, its queue and the vertices it went around: a byte a
  // triangle, not a flood number, and no pass over all of PRE.
  void clearMarks() {
    for (const std::uint32_t t : queue_) {
      triangleMarks_[t] &= static_cast<std::uint8_t>(~kReached);
    }
    for (const std::int32_t v : aroundVertices_) {
      aroundVertex_[static_cast<std::size_t>(v)] = 0;
    }
    queue_.clear();
    aroundVertices_.clear();
  }

  PointBinding limited(PointBinding binding) const {
    if (binding.status != BindStatus::Unbound && options_.maxDistance && !(binding.distance <= *options_.maxDistance)) {
      binding.a = binding.b = binding.c = -1;
      binding.wa = binding.wb = binding.wc = std::numeric_limits<float>::quiet_NaN();
      binding.status = BindStatus::Unbound;
    }
    return binding;
  }

  const Mesh& base_;
  const Mesh& pre_;
  const FaceBindOptions& options_;
  detail::FacePlaceFinder finder_;
  const detail::PreTriangles& cut_;
  std::vector<std::uint32_t> vertexStart_;      // #PRE vertices + 1 offsets into vertexTriangles_
  std::vector<std::uint32_t> vertexTriangles_;  // triangles of some area around each PRE vertex
  std::vector<std::uint8_t> triangleMarks_;     // per triangle: kUsable, and kReached by the current flood
  std::vector<std::uint8_t> aroundVertex_;      // per PRE vertex: the current flood went around it
  std::vector<std::int32_t> aroundVertices_;    // the vertices it went around, to unmark
  std::vector<std::uint32_t> queue_;
  std::size_t budget_ = 0;  // triangles the floods may still reach
};

}  // namespace

std::vector<PointBinding> bindToSurface(const Mesh& base, const Mesh& pre, const FaceBindOptions& options,
                                        SurfaceCheck& check) {
  return SurfaceBinder(base, pre, options).bindAll(check);
}

std::vector<PointBinding> bindToSurface(const Mesh& base, const Mesh& pre, const FaceBindOptions& options) {
  SurfaceCheck check;
  return bindToSurface(base, pre, options, check);
}

}  // namespace quil::bind
