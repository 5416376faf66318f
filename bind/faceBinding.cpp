#include "bind/faceBinding.h"

#include "bind/baseCornerUvs.h"
#include "bind/boxTree.h"
#include "bind/facePlaces.h"
#include "bind/preTriangles.h"
#include "bind/triangleGeometry.h"
#include "bind/uvTriangleGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace quil::bind {

namespace {

using detail::Barycentric;
using detail::BoxTree;
using detail::PreTriangle;
using detail::Vec3;

// A UV within this much (in barycentric terms) outside a triangle counts as inside it: a BASE
// vertex on an island's rim, rounded to single precision, must not be called a gap.
constexpr double kInsideTolerance = 1e-6;
// Triangles up to this many times as far in UV as the nearest one still compete in 3D.
constexpr double kNearBand = 2.0;
// How many of the nearest UV triangles compete when a UV lies outside every one.
constexpr std::size_t kNearCount = 32;
// More UV boxes than this over one vertex's UVs, and the 3D search takes over.
constexpr std::size_t kCrowded = 64;
// The 3D search gives up after testing this many triangles without one that holds a UV.
constexpr std::size_t kCrowdedMisses = 4096;
// More UV boxes than this visited for the nearest ones outside, and the 3D search takes over.
constexpr std::size_t kCrowdedNear = 512;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One possible binding of a vertex: a triangle and a point on it.
struct Candidate {
  std::uint32_t triangle = 0;
  Barycentric weights{};
  double uvDistance = 0.0;
  double distance = 0.0;  // 3D distance to the BASE vertex; infinity where it is not a number
  Vec3 point{};
};

// A usable UV triangle near a UV, with its nearest point.
struct NearTriangle {
  double distance2;
  std::uint32_t item;
  Barycentric weights;
};

bool nearer(const NearTriangle& a, const NearTriangle& b) {
  return a.distance2 < b.distance2 || (a.distance2 == b.distance2 && a.item < b.item);
}

// Deterministic order: nearest in 3D, then nearest in UV, then the lower triangle number.
bool better(const Candidate& a, const Candidate& b) {
  if (a.distance != b.distance) {
    return a.distance < b.distance;
  }
  if (a.uvDistance != b.uvDistance) {
    return a.uvDistance < b.uvDistance;
  }
  return a.triangle < b.triangle;
}

}  // namespace

namespace detail {

class FaceBinder {
 public:
  FaceBinder(const Mesh& base, const Mesh& pre, const FaceBindOptions& options, bool keepPlaces)
      : base_(base),
        pre_(pre),
        options_(options),
        cut_(detail::cutPreFaces(pre)),
        cornerUvs_(base),
        uvCorners_(gatherUvCorners()),
        uvGrid_(gridOnceFacesRead()),
        keepPlaces_(keepPlaces) {
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (const std::array<float, 6>& corners : uvCorners_) {
      for (int k = 0; k < 6; k += 2) {
        lo[0] = std::min(lo[0], static_cast<double>(corners[k]));
        lo[1] = std::min(lo[1], static_cast<double>(corners[k + 1]));
        hi[0] = std::max(hi[0], static_cast<double>(corners[k]));
        hi[1] = std::max(hi[1], static_cast<double>(corners[k + 1]));
      }
    }
    const double extent = cut_.uvUsable.empty() ? 0.0 : std::max(hi[0] - lo[0], hi[1] - lo[1]);
    uvTolerance_ = std::max(1e-6 * extent, std::numeric_limits<double>::min());
    samePoint2_ = preSamePointTolerance2();
  }

  std::vector<PointBinding> bindAll() {
    const detail::BaseCornerUvs& cornerUvs = cornerUvs_;
    if (!options_.members) {
      std::vector<PointBinding> result(base_.vertexCount());
      for (std::size_t k = 0; k < result.size(); ++k) {
        result[k] = bindVertex(k, cornerUvs.of(k));
      }
      return result;
    }
    // Outside the set nothing is bound: the node never moves those points, so a binding of them,
    // saved and reused without the set, would move them.
    std::vector<PointBinding> result(base_.vertexCount(), unbound());
    for (const std::int32_t member : *options_.members) {
      const auto k = static_cast<std::size_t>(member);
      if (member >= 0 && k < result.size()) {
        result[k] = bindVertex(k, cornerUvs.of(k));
      }
    }
    return result;
  }

  PointBinding bindOne(std::size_t vertex) { return bindVertex(vertex, cornerUvs_.of(vertex)); }

  const PreTriangles& triangles() const { return cut_; }

  std::span<const UvPlace> places() const { return places_; }

  // Nothing to bind to: no index, no weight, no distance.
  static PointBinding unbound() {
    PointBinding binding;
    binding.wa = binding.wb = binding.wc = kNaN;
    binding.uvGap = kNaN;
    binding.distance = std::numeric_limits<double>::quiet_NaN();
    return binding;
  }

 private:
  Vec3 prePosition(std::int32_t vertex) const {
    const std::size_t k = 3 * static_cast<std::size_t>(vertex);
    return {pre_.positions[k], pre_.positions[k + 1], pre_.positions[k + 2]};
  }

  // U, V of the corners of each usable UV triangle, in the order of uvUsable.
  std::vector<std::array<float, 6>> gatherUvCorners() const {
    std::vector<std::array<float, 6>> corners;
    corners.reserve(cut_.uvUsable.size());
    for (const std::uint32_t t : cut_.uvUsable) {
      const std::array<std::int32_t, 3>& uv = cut_.uvs[t];
      corners.push_back({pre_.u[uv[0]], pre_.v[uv[0]], pre_.u[uv[1]], pre_.v[uv[1]], pre_.u[uv[2]], pre_.v[uv[2]]});
    }
    return corners;
  }

  // The cut faces and BASE's corner UVs are made and the corners' UVs gathered: the binder reads no
  // face list, UV index or PRE UV again, so those go before the grid takes its room.
  UvTriangleGrid gridOnceFacesRead() {
    std::vector<std::array<std::int32_t, 3>>().swap(cut_.uvs);
    if (options_.facesRead) options_.facesRead();
    return UvTriangleGrid(uvBoxes());
  }

  // The boxes of the usable UV triangles, made again for each index rather than kept.
  std::vector<BoxTree<2>::Box> uvBoxes() const {
    std::vector<BoxTree<2>::Box> boxes;
    boxes.reserve(uvCorners_.size());
    for (const std::array<float, 6>& corners : uvCorners_) {
      BoxTree<2>::Box box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
      for (int k = 0; k < 3; ++k) {
        const double u = corners[2 * k], v = corners[2 * k + 1];
        box.lo = {std::min(box.lo[0], u), std::min(box.lo[1], v)};
        box.hi = {std::max(box.hi[0], u), std::max(box.hi[1], v)};
      }
      // Widened by the inside tolerance, so that a containment query finds the near misses too.
      const double pad = 2.0 * kInsideTolerance * std::max(box.hi[0] - box.lo[0], box.hi[1] - box.lo[1]);
      box.lo = {box.lo[0] - pad, box.lo[1] - pad};
      box.hi = {box.hi[0] + pad, box.hi[1] + pad};
      boxes.push_back(box);
    }
    return boxes;
  }

  const BoxTree<2>& uvTree() {
    if (!uvTree_) {
      uvTree_.emplace(uvBoxes());
    }
    return *uvTree_;
  }

  const BoxTree<3>& surfaceTree() {
    if (!surfaceTree_) {
      std::vector<BoxTree<3>::Box> boxes;
      boxes.reserve(cut_.surfaceUsable.size());
      for (const std::uint32_t t : cut_.surfaceUsable) {
        boxes.push_back(box3(cut_.triangles[t]));
      }
      surfaceTree_.emplace(boxes);
    }
    return *surfaceTree_;
  }

  // Two PRE points closer than this are one point: a seam vertex found on both islands, or a
  // UV on the edge two triangles share, has not been resolved by position.
  double preSamePointTolerance2() const {
    Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    for (const std::uint32_t t : cut_.uvUsable) {
      for (const std::int32_t vertex : cut_.triangles[t].vertex) {
        const Vec3 p = prePosition(vertex);
        for (int d = 0; d < 3; ++d) {
          lo[d] = std::min(lo[d], p[d]);
          hi[d] = std::max(hi[d], p[d]);
        }
      }
    }
    const double diagonal2 = cut_.uvUsable.empty() ? 0.0 : detail::distance2(hi, lo);
    return 1e-12 * diagonal2;
  }

  Vec3 basePosition(std::size_t vertex) const {
    return {base_.positions[3 * vertex], base_.positions[3 * vertex + 1], base_.positions[3 * vertex + 2]};
  }

  Vec3 prePoint(const PreTriangle& tri, const Barycentric& w) const {
    const Vec3 a = prePosition(tri.vertex[0]), b = prePosition(tri.vertex[1]), c = prePosition(tri.vertex[2]);
    return {(w[0] * a[0] + w[1] * b[0]) + w[2] * c[0], (w[0] * a[1] + w[1] * b[1]) + w[2] * c[1],
            (w[0] * a[2] + w[1] * b[2]) + w[2] * c[2]};
  }

  Candidate candidate(std::uint32_t triangle, const Barycentric& weights, double uvDistance, const Vec3& at) const {
    Candidate c{triangle, weights, uvDistance, 0.0, prePoint(cut_.triangles[triangle], weights)};
    const double d = std::sqrt(detail::distance2(c.point, at));
    c.distance = std::isnan(d) ? INFINITY : d;
    return c;
  }

  // The UV corners of usable triangle `item`, widened.
  void uvCorners(std::uint32_t item, double (&x)[3], double (&y)[3]) const {
    const std::array<float, 6>& c = uvCorners_[item];
    for (int k = 0; k < 3; ++k) {
      x[k] = c[2 * k];
      y[k] = c[2 * k + 1];
    }
  }

  // Barycentric weights of (pu, pv) in usable UV triangle `item`, clamped to it, if it holds the
  // UV within the inside tolerance.
  std::optional<Barycentric> holds(std::uint32_t item, double pu, double pv) const {
    double x[3], y[3];
    uvCorners(item, x, y);
    Barycentric w = detail::barycentric2(pu, pv, x[0], y[0], x[1], y[1], x[2], y[2]);
    if (!(w[0] >= -kInsideTolerance && w[1] >= -kInsideTolerance && w[2] >= -kInsideTolerance)) {
      return std::nullopt;
    }
    for (double& weight : w) {
      weight = std::max(weight, 0.0);
    }
    const double sum = (w[0] + w[1]) + w[2];
    return Barycentric{w[0] / sum, w[1] / sum, w[2] / sum};
  }

  // Every UV triangle that holds one of the vertex's UVs. With a budget, stops once more boxes
  // than that hold the UVs and returns false; candidates_ then holds those found so far.
  bool insideCandidates(std::span<const std::int32_t> uvs, const Vec3& at, std::size_t budget) {
    candidates_.clear();
    std::size_t visited = 0;
    for (const std::int32_t uv : uvs) {
      const double pu = base_.u[uv], pv = base_.v[uv];
      bool complete = true;
      uvGrid_.visitContaining(pu, pv, [&](std::uint32_t item) {
        if (++visited > budget) {
          complete = false;
          return false;
        }
        if (const auto w = holds(item, pu, pv)) {
          candidates_.push_back(candidate(cut_.uvUsable[item], *w, 0.0, at));
        }
        return true;
      });
      if (!complete) {
        return false;
      }
    }
    return true;
  }

  // Where UV triangles pile up over a UV (a layout that gives every face the whole texture, for
  // one), comparing all of them in 3D would cost their number for every vertex. The nearest one
  // that holds a UV is found from 3D instead: PRE's boxes of the UV triangles, nearest first,
  // pruned by the best distance so far, which gives the triangle the full comparison would.
  // Adds what it finds to candidates_; false when it gave up (nothing near holds the UVs).
  bool crowdedCandidates(std::span<const std::int32_t> uvs, const Vec3& at) {
    if (!std::isfinite(at[0]) || !std::isfinite(at[1]) || !std::isfinite(at[2])) {
      return !candidates_.empty();
    }
    const BoxTree<3>& tree = uvSurfaceTree();
    std::optional<Candidate> best;
    std::size_t tested = 0;
    bool gaveUp = false;
    double radius2 = INFINITY;
    tree.visitNear(at, radius2, [&](std::uint32_t item, double& r2) {
      if (gaveUp || (!best && ++tested > kCrowdedMisses)) {
        gaveUp = true;
        r2 = -1.0;
        return;
      }
      for (const std::int32_t uv : uvs) {
        if (const auto w = holds(item, base_.u[uv], base_.v[uv])) {
          const Candidate c = candidate(cut_.uvUsable[item], *w, 0.0, at);
          candidates_.push_back(c);
          if (!best || better(c, *best)) {
            best = c;
            // A hair wider than the best distance, so that rounding prunes no equally near box.
            r2 = c.distance * c.distance * (1.0 + 1e-12);
          }
        }
      }
    });
    return !gaveUp && best;
  }

  const BoxTree<3>& uvSurfaceTree() {
    if (!uvSurfaceTree_) {
      std::vector<BoxTree<3>::Box> boxes;
      boxes.reserve(cut_.uvUsable.size());
      for (const std::uint32_t t : cut_.uvUsable) {
        boxes.push_back(box3(cut_.triangles[t]));
      }
      uvSurfaceTree_.emplace(boxes);
    }
    return *uvSurfaceTree_;
  }

  BoxTree<3>::Box box3(const PreTriangle& tri) const {
    BoxTree<3>::Box box{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};
    for (int k = 0; k < 3; ++k) {
      const Vec3 p = prePosition(tri.vertex[k]);
      for (int d = 0; d < 3; ++d) {
        box.lo[d] = std::min(box.lo[d], p[d]);
        box.hi[d] = std::max(box.hi[d], p[d]);
      }
    }
    return box;
  }

  // The nearest points of the UV triangles nearest to one of the vertex's UVs, kept where they lie
  // within the near band of the nearest of all. Where more UV triangles than a few crowd at the
  // nearest distance (faces stacked in UV), the near ones are compared from 3D instead.
  void outsideCandidates(std::span<const std::int32_t> uvs, const Vec3& at) {
    candidates_.clear();
    std::vector<NearTriangle>& nearest = near_;
    bool crowded = false;
    for (const std::int32_t uv : uvs) {
      const double pu = base_.u[uv], pv = base_.v[uv];
      nearest.clear();
      double radius2 = INFINITY;
      std::size_t visited = 0;
      uvTree().visitNear({pu, pv}, radius2, [&](std::uint32_t item, double& r2) {
        if (++visited > kCrowdedNear) {
          crowded = true;
          r2 = -1.0;
          return;
        }
        double x[3], y[3];
        uvCorners(item, x, y);
        double d2 = 0.0;
        const Barycentric w = detail::nearestOnTriangle2(pu, pv, x[0], y[0], x[1], y[1], x[2], y[2], d2);
        if (!(d2 <= r2)) {
          return;
        }
        const NearTriangle entry{d2, item, w};
        const auto place = std::upper_bound(nearest.begin(), nearest.end(), entry, nearer);
        nearest.insert(place, entry);
        if (nearest.size() > kNearCount) {
          nearest.pop_back();
        }
        if (nearest.size() == kNearCount) {
          r2 = nearest.back().distance2;
        }
      });
      for (const NearTriangle& n : nearest) {
        candidates_.push_back(candidate(cut_.uvUsable[n.item], n.weights, std::sqrt(n.distance2), at));
      }
    }
    if (candidates_.empty()) {
      return;
    }
    double nearestGap = INFINITY;
    for (const Candidate& c : candidates_) {
      nearestGap = std::min(nearestGap, c.uvDistance);
    }
    const double band = kNearBand * nearestGap + uvTolerance_;
    if (crowded) {
      crowdedNearCandidates(uvs, at, band);
    }
    std::erase_if(candidates_, [&](const Candidate& c) { return c.uvDistance > band; });
  }

  // Adds the UV triangles within `band` of one of the vertex's UVs that lie nearest in 3D, found
  // from PRE's boxes nearest first; gives up (leaving the UV-nearest ones) after testing many
  // triangles none of which lies within the band.
  void crowdedNearCandidates(std::span<const std::int32_t> uvs, const Vec3& at, double band) {
    if (!std::isfinite(at[0]) || !std::isfinite(at[1]) || !std::isfinite(at[2])) {
      return;
    }
    std::optional<Candidate> best;
    std::size_t tested = 0;
    double radius2 = INFINITY;
    uvSurfaceTree().visitNear(at, radius2, [&](std::uint32_t item, double& r2) {
      if (!best && ++tested > kCrowdedMisses) {
        r2 = -1.0;
        return;
      }
      double x[3], y[3];
      uvCorners(item, x, y);
      for (const std::int32_t uv : uvs) {
        double d2 = 0.0;
        const Barycentric w =
            detail::nearestOnTriangle2(base_.u[uv], base_.v[uv], x[0], y[0], x[1], y[1], x[2], y[2], d2);
        const double gap = std::sqrt(d2);
        if (!(gap <= band)) {
          continue;
        }
        const Candidate c = candidate(cut_.uvUsable[item], w, gap, at);
        candidates_.push_back(c);
        if (!best || better(c, *best)) {
          best = c;
          r2 = c.distance * c.distance * (1.0 + 1e-12);
        }
      }
    });
  }

  PointBinding bound(const Candidate& chosen, BindStatus status, const Vec3& at) const {
    const PreTriangle& tri = cut_.triangles[chosen.triangle];
    PointBinding binding;
    detail::placeOnTriangle(tri, chosen.weights, binding);
    binding.status = status;
    binding.uvGap = static_cast<float>(chosen.uvDistance);
    // Coordinates so large that their differences overflow leave no weights to store.
    if (!std::isfinite(binding.wa) || !std::isfinite(binding.wb) || !std::isfinite(binding.wc)) {
      return unbound();
    }
    // The distance of the point the stored single-precision weights give, as the blending reads it.
    const Barycentric stored{binding.wa, binding.wb, binding.wc};
    binding.distance = std::sqrt(detail::distance2(prePoint(tri, stored), at));
    return binding;
  }

  PointBinding nearestSurface(const Vec3& at) {
    const PointBinding binding = unbound();
    if (!std::isfinite(at[0]) || !std::isfinite(at[1]) || !std::isfinite(at[2])) {
      return binding;
    }
    const BoxTree<3>& tree = surfaceTree();
    std::optional<Candidate> best;
    double radius2 = INFINITY;
    tree.visitNear(at, radius2, [&](std::uint32_t item, double& r2) {
      const std::uint32_t triangle = cut_.surfaceUsable[item];
      const PreTriangle& tri = cut_.triangles[triangle];
      const Barycentric w = detail::nearestOnTriangle3(at, prePosition(tri.vertex[0]), prePosition(tri.vertex[1]),
                                                       prePosition(tri.vertex[2]));
      const Candidate c = candidate(triangle, w, 0.0, at);
      if (!best || better(c, *best)) {
        best = c;
        r2 = c.distance * c.distance;
      }
    });
    if (!best) {
      return binding;
    }
    PointBinding result = bound(*best, BindStatus::NearestSurface, at);
    if (result.status == BindStatus::NearestSurface) {
      result.uvGap = kNaN;
    }
    return result;
  }

  PointBinding bindVertex(std::size_t vertex, std::span<const std::int32_t> uvs) {
    const Vec3 at = basePosition(vertex);
    places_.clear();
    PointBinding binding;
    if (uvs.empty() || cut_.uvUsable.empty()) {
      binding = nearestSurface(at);
    } else {
      BindStatus status = BindStatus::InsideFace;
      if (!insideCandidates(uvs, at, kCrowded) && !crowdedCandidates(uvs, at)) {
        insideCandidates(uvs, at, SIZE_MAX);
      }
      if (candidates_.empty()) {
        outsideCandidates(uvs, at);
        status = BindStatus::OutsideFaces;
      }
      if (candidates_.empty()) {
        return limited(nearestSurface(at));
      }
      const Candidate& chosen = *std::min_element(candidates_.begin(), candidates_.end(), better);
      if (status == BindStatus::InsideFace) {
        for (const Candidate& c : candidates_) {
          if (detail::distance2(c.point, chosen.point) > samePoint2_) {
            status = BindStatus::ResolvedByPosition;
            break;
          }
        }
      }
      binding = bound(chosen, status, at);
      if (keepPlaces_ && binding.status != BindStatus::Unbound) {
        keepPlaces(chosen, status);
      }
    }
    return limited(binding);
  }

  // Inside: every triangle that holds one of the UVs; outside: the one bound to.
  void keepPlaces(const Candidate& chosen, BindStatus status) {
    if (status == BindStatus::OutsideFaces) {
      places_.push_back({chosen.triangle, chosen.point});
      return;
    }
    for (const Candidate& c : candidates_) {
      places_.push_back({c.triangle, c.point});
    }
  }

  PointBinding limited(PointBinding binding) const {
    if (binding.status != BindStatus::Unbound && options_.maxDistance && !(binding.distance <= *options_.maxDistance)) {
      binding.a = binding.b = binding.c = -1;
      binding.wa = binding.wb = binding.wc = kNaN;
      binding.status = BindStatus::Unbound;
    }
    return binding;
  }

  const Mesh& base_;
  const Mesh& pre_;
  FaceBindOptions options_;
  detail::PreTriangles cut_;
  detail::BaseCornerUvs cornerUvs_;
  std::vector<std::array<float, 6>> uvCorners_;  // U, V of the three corners of each usable UV triangle
  detail::UvTriangleGrid uvGrid_;
  bool keepPlaces_ = false;
  std::vector<UvPlace> places_;
  std::optional<BoxTree<2>> uvTree_;
  std::optional<BoxTree<3>> surfaceTree_;
  std::optional<BoxTree<3>> uvSurfaceTree_;  // PRE's boxes of the usable UV triangles
  double uvTolerance_ = 0.0;
  double samePoint2_ = 0.0;
  std::vector<Candidate> candidates_;
  std::vector<NearTriangle> near_;
};

FacePlaceFinder::FacePlaceFinder(const Mesh& base, const Mesh& pre, const FaceBindOptions& options)
    : binder_(std::make_unique<FaceBinder>(base, pre, options, true)) {}

FacePlaceFinder::~FacePlaceFinder() = default;

const PreTriangles& FacePlaceFinder::triangles() const { return binder_->triangles(); }

PointBinding FacePlaceFinder::bind(std::size_t vertex) { return binder_->bindOne(vertex); }

std::span<const UvPlace> FacePlaceFinder::places() const { return binder_->places(); }

PointBinding FacePlaceFinder::unbound() { return FaceBinder::unbound(); }

}  // namespace detail

std::vector<PointBinding> bindToFaces(const Mesh& base, const Mesh& pre, const FaceBindOptions& options) {
  return detail::FaceBinder(base, pre, options, false).bindAll();
}

}  // namespace quil::bind
