/*
 * Finds the reference binding by testing each BASE vertex that has a UV against every triangle of
 * PRE, with no spatial index. preTriangles has to run first: it cuts faces into fans, joins their
 * corners in a union-find and labels each triangle with its root. truthBinding then collects a
 * vertex's UVs, picks the pieces they fall in and keeps the closest point within those pieces, and
 * pointOn replays the stored triangle and weights on a positions array. Labels are root indices,
 * of UVs or of vertices depending on the rule, so they have gaps and can't be compared between
 * rules.
 */
#include "tests/goal/surfaceTruth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace quil::goal {
namespace {

using Weights = std::array<double, 3>;

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const Vec3& a) { return std::sqrt(dot(a, a)); }

Vec3 at(const std::vector<double>& p, std::int32_t i) { return {p[3 * i], p[3 * i + 1], p[3 * i + 2]}; }
// The third coordinate is 0 so that the 3D helpers, closestOnTriangle included, also work in UV
// space.
Vec3 uvAt(const Mesh& mesh, std::int32_t i) {
  return {mesh.u[static_cast<std::size_t>(i)], mesh.v[static_cast<std::size_t>(i)], 0.0};
}

// Closest point of triangle abc to p by the Voronoi region p falls in (vertex, edge or face).
Weights closestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 ab = sub(b, a), ac = sub(c, a), ap = sub(p, a), bp = sub(p, b), cp = sub(p, c);
  const double d1 = dot(ab, ap), d2 = dot(ac, ap), d3 = dot(ab, bp), d4 = dot(ac, bp), d5 = dot(ab, cp),
               d6 = dot(ac, cp);
  // Corners are tested before edges and the face. A triangle collapsed to a point has only zero
  // dot products and leaves here, before any division.
  if (d1 <= 0 && d2 <= 0) return {1, 0, 0};
  if (d3 >= 0 && d4 <= d3) return {0, 1, 0};
  if (d6 >= 0 && d5 <= d6) return {0, 0, 1};
  // Each of va, vb and vc is proportional to the weight of its corner at p's projection; zero or
  // less puts p on or beyond the opposite edge. With a (0,0), b (1,0), c (0,1) and p (0.5,-1), d1
  // is 0.5, d3 is -0.5 and vc is -1, so edge ab gives the weights {0.5, 0.5, 0}.
  const double vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return {1 - d1 / (d1 - d3), d1 / (d1 - d3), 0};
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return {1 - d2 / (d2 - d6), 0, d2 / (d2 - d6)};
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
    const double t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return {0, 1 - t, t};
  }
  // p projects inside the face, and dividing by the sum makes the weights add up to 1.
  const double sum = va + vb + vc;
  return {va / sum, vb / sum, vc / sum};
}

Vec3 blend(const Vec3& a, const Vec3& b, const Vec3& c, const Weights& w) {
  return {w[0] * a[0] + w[1] * b[0] + w[2] * c[0], w[0] * a[1] + w[1] * b[1] + w[2] * c[1],
          w[0] * a[2] + w[1] * b[2] + w[2] * c[2]};
}

// Whether uv lies in UV triangle t (within a small tolerance), and its UV distance to t otherwise.
double uvDistance(const io::ObjMesh& pre, const PreTriangles& tris, std::size_t t, const Vec3& uv) {
  // Inside the triangle the closest point is uv itself, so the result is about 0; the tolerance is
  // applied by piecesHolding.
  const auto& c = tris.uvs[t];
  const Vec3 a = uvAt(pre, c[0]), b = uvAt(pre, c[1]), d = uvAt(pre, c[2]);
  return length(sub(uv, blend(a, b, d, closestOnTriangle(uv, a, b, d))));
}

// Union-find lookup with path halving: each step links i to its grandparent, so even a lookup
// changes parent. A root is an entry that is its own parent.
std::int32_t findRoot(std::vector<std::int32_t>& parent, std::int32_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: 1, 2,
// 3, 4 gives 3.
double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Edges are gathered per triangle, so one shared by two triangles counts twice, and the diagonals
// of the fans count too.
void measureEdges(const io::ObjMesh& pre, PreTriangles& tris) {
  std::vector<double> edges, uvEdges;
  for (std::size_t t = 0; t < tris.vertices.size(); ++t) {
    for (int e = 0; e < 3; ++e) {
      const int f = (e + 1) % 3;
      edges.push_back(length(sub(at(pre.positions, tris.vertices[t][e]), at(pre.positions, tris.vertices[t][f]))));
      uvEdges.push_back(length(sub(uvAt(pre, tris.uvs[t][e]), uvAt(pre, tris.uvs[t][f]))));
    }
  }
  tris.medianEdge = median(edges);
  tris.medianUvEdge = median(uvEdges);
}

// The pieces holding one of uvs, else the piece of the triangle nearest in UV to any of them.
std::vector<std::int32_t> piecesHolding(const io::ObjMesh& pre, const PreTriangles& tris,
                                        const std::vector<Vec3>& uvs) {
  std::vector<std::int32_t> found;
  double nearest = std::numeric_limits<double>::infinity();
  std::int32_t nearestPiece = -1;
  for (std::size_t t = 0; t < tris.vertices.size(); ++t) {
    for (const Vec3& uv : uvs) {
      const double d = uvDistance(pre, tris, t, uv);
      // The tolerance lets a UV on a border count as inside despite rounding. Overlapping islands
      // can all be found, and one piece can be added several times until the duplicates go below.
      if (d <= 1e-6) found.push_back(tris.piece[t]);
      if (d < nearest) nearest = d, nearestPiece = tris.piece[t];
    }
  }
  // Only a vertex whose UVs all miss gets the fallback. If island A ends at UV (0.4, 0.4) and B at
  // (0.6, 0.4), the UV (0.45, 0.9) is about 0.502 from A and 0.522 from B, so A is taken.
  if (found.empty() && nearestPiece >= 0) found.push_back(nearestPiece);
  // Sorting serves unique here and the binary search in closestInPieces.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// Every distinct UV of each BASE vertex, over its face corners.
std::vector<std::vector<Vec3>> vertexUvs(const io::ObjMesh& base) {
  std::vector<std::vector<std::int32_t>> indices(base.vertexCount());
  // A vertex on a seam has several UV indices, one per side. Corners with a negative index are
  // skipped, and a mesh without face UVs leaves every list empty.
  for (std::size_t k = 0; k < base.faceVertices.size() && k < base.faceUvs.size(); ++k) {
    if (base.faceUvs[k] >= 0) indices[base.faceVertices[k]].push_back(base.faceUvs[k]);
  }
  std::vector<std::vector<Vec3>> uvs(indices.size());
  for (std::size_t v = 0; v < indices.size(); ++v) {
    std::sort(indices[v].begin(), indices[v].end());
    indices[v].erase(std::unique(indices[v].begin(), indices[v].end()), indices[v].end());
    for (std::int32_t i : indices[v]) uvs[v].push_back(uvAt(base, i));
  }
  return uvs;
}

TruthPoint closestInPieces(const io::ObjMesh& pre, const PreTriangles& tris, const Vec3& p,
                           const std::vector<Vec3>& uvs) {
  TruthPoint best;
  best.pieces = piecesHolding(pre, tris, uvs);
  best.distance = std::numeric_limits<double>::infinity();
  // Two minima run in one pass: nearest over all of PRE, best.distance over the vertex's own
  // pieces only.
  double nearest = best.distance;
  for (std::size_t t = 0; t < tris.vertices.size(); ++t) {
    const auto& v = tris.vertices[t];
    const Vec3 a = at(pre.positions, v[0]), b = at(pre.positions, v[1]), c = at(pre.positions, v[2]);
    const Weights w = closestOnTriangle(p, a, b, c);
    const double d = length(sub(p, blend(a, b, c, w)));
    // Must come before the piece check, since nearestPiece ignores what the UVs say.
    if (d < nearest) nearest = d, best.nearestPiece = tris.piece[t];
    if (!std::binary_search(best.pieces.begin(), best.pieces.end(), tris.piece[t])) continue;
    if (d < best.distance) best.distance = d, best.triangle = static_cast<std::int32_t>(t), best.weights = w;
  }
  // Relies on a triangle having been found, so PRE needs at least one triangle and uvs must not be
  // empty; truthBinding checks the latter.
  const auto& c = tris.uvs[best.triangle];
  const Vec3 uvPoint = blend(uvAt(pre, c[0]), uvAt(pre, c[1]), uvAt(pre, c[2]), best.weights);
  best.uvOffset = std::numeric_limits<double>::infinity();
  for (const Vec3& uv : uvs) best.uvOffset = std::min(best.uvOffset, length(sub(uv, uvPoint)));
  return best;
}

}  // namespace

PreTriangles preTriangles(const io::ObjMesh& pre, PieceRule rule) {
  PreTriangles tris;
  const bool byUv = rule == PieceRule::UvIsland;
  // One union-find entry per UV index or per vertex, matching the indices joined below.
  std::vector<std::int32_t> parent(byUv ? pre.u.size() : pre.vertexCount());
  std::iota(parent.begin(), parent.end(), 0);
  std::size_t first = 0;
  for (std::int32_t count : pre.faceCounts) {
    // A quad gives the corners (0, 1, 2) and (0, 2, 3). A face of fewer than three corners gives
    // no triangle, but first still moves past it.
    for (std::int32_t k = 1; k + 1 < count; ++k) {
      const std::size_t c[3] = {first, first + k, first + k + 1};
      tris.vertices.push_back({pre.faceVertices[c[0]], pre.faceVertices[c[1]], pre.faceVertices[c[2]]});
      // The UVs are kept under both rules, because pieces are always searched by UV; each corner
      // of PRE therefore needs one.
      tris.uvs.push_back({pre.faceUvs[c[0]], pre.faceUvs[c[1]], pre.faceUvs[c[2]]});
      const auto& joined = byUv ? tris.uvs.back() : tris.vertices.back();
      for (int e = 1; e < 3; ++e) parent[findRoot(parent, joined[e])] = findRoot(parent, joined[0]);
    }
    first += static_cast<std::size_t>(count);
  }
  // Labels are read only after all faces are joined, because a later face can merge two earlier
  // pieces and change their root.
  for (std::size_t t = 0; t < tris.uvs.size(); ++t) {
    tris.piece.push_back(findRoot(parent, byUv ? tris.uvs[t][0] : tris.vertices[t][0]));
  }
  measureEdges(pre, tris);
  return tris;
}

std::vector<TruthPoint> truthBinding(const io::ObjMesh& base, const io::ObjMesh& pre, const PreTriangles& tris) {
  const std::vector<std::vector<Vec3>> uvs = vertexUvs(base);
  std::vector<TruthPoint> truth(base.vertexCount());
  for (std::size_t v = 0; v < truth.size(); ++v) {
    // A vertex without a UV keeps the TruthPoint defaults: triangle -1, distance 0 and no pieces.
    if (!uvs[v].empty())
      truth[v] = closestInPieces(pre, tris, at(base.positions, static_cast<std::int32_t>(v)), uvs[v]);
  }
  return truth;
}

// t must be a real triangle, so callers have to skip points holding -1. The positions may be those
// of another mesh, as long as it shares PRE's vertex order.
Vec3 pointOn(const std::vector<double>& positions, const PreTriangles& tris, std::int32_t t,
             const std::array<double, 3>& w) {
  const auto& v = tris.vertices[t];
  return blend(at(positions, v[0]), at(positions, v[1]), at(positions, v[2]), w);
}

}  // namespace quil::goal
