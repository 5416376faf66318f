/*
 * Measures deformed vertex positions against a known truth. truthOut computes where the vertices
 * should end up, scaledGaps turns two position lists into distances divided by a scale, for which
 * largestChange supplies the size of the shape change, and spread condenses such a list to two
 * numbers. onSurface yields a mask in the form that keep takes.
 */
#include "tests/goal/goalMeasure.h"

#include <algorithm>
#include <cmath>

namespace quil::goal {

Spread spread(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  // Nearest-rank percentile: 150 values give ceil(148.5) - 1 = 148, and a single value gives index
  // 0, so k stays in range.
  const std::size_t k = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size()))) - 1;
  return {values.back(), values[k]};
}

double largestChange(const io::ObjMesh& pre, const io::ObjMesh& target) {
  double largest = 0.0;
  for (std::size_t k = 0; k + 2 < pre.positions.size(); k += 3) {
    const double dx = target.positions[k] - pre.positions[k], dy = target.positions[k + 1] - pre.positions[k + 1],
                 dz = target.positions[k + 2] - pre.positions[k + 2];
    largest = std::max(largest, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return largest;
}

std::vector<double> truthOut(const io::ObjMesh& base, const io::ObjMesh& pre, const io::ObjMesh& target,
                             const PreTriangles& tris, const std::vector<TruthPoint>& truth, bool absolute) {
  std::vector<double> out(base.positions);
  for (std::size_t v = 0; v < truth.size(); ++v) {
    // A vertex without a triangle keeps its BASE position in both modes.
    if (truth[v].triangle < 0) continue;
    const Vec3 to = pointOn(target.positions, tris, truth[v].triangle, truth[v].weights);
    const Vec3 from = pointOn(pre.positions, tris, truth[v].triangle, truth[v].weights);
    // Where the surface coordinate goes from 1 to 3, a BASE coordinate of 5 becomes 7 in relative
    // mode and 3 in absolute mode.
    for (int i = 0; i < 3; ++i) out[3 * v + i] = absolute ? to[i] : out[3 * v + i] + (to[i] - from[i]);
  }
  return out;
}

std::vector<double> scaledGaps(const std::vector<double>& a, const std::vector<double>& b, double scale,
                               const std::vector<bool>& keep) {
  std::vector<double> gaps;
  for (std::size_t v = 0; 3 * v + 2 < a.size() && 3 * v + 2 < b.size(); ++v) {
    // Skipped vertices leave no entry, so an index into gaps is no longer a vertex number once
    // keep drops one.
    if (!keep.empty() && !keep[v]) continue;
    const double dx = a[3 * v] - b[3 * v], dy = a[3 * v + 1] - b[3 * v + 1], dz = a[3 * v + 2] - b[3 * v + 2];
    gaps.push_back(std::sqrt(dx * dx + dy * dy + dz * dz) / scale);
  }
  return gaps;
}

std::vector<bool> onSurface(const std::vector<TruthPoint>& truth, const PreTriangles& tris) {
  std::vector<bool> on(truth.size());
  for (std::size_t v = 0; v < truth.size(); ++v) {
    on[v] =
        truth[v].triangle >= 0 && truth[v].distance <= 0.25 * tris.medianEdge && truth[v].uvOffset <= tris.medianUvEdge;
  }
  return on;
}

std::vector<std::vector<std::int32_t>> vertexPieces(const PreTriangles& tris, std::size_t preVertexCount) {
  std::vector<std::vector<std::int32_t>> pieces(preVertexCount);
  for (std::size_t t = 0; t < tris.vertices.size(); ++t) {
    for (std::int32_t v : tris.vertices[t]) {
      auto& list = pieces[v];
      // Triangles in pieces 4, 4 and 7 give {4, 7}; a vertex in no triangle keeps an empty list.
      if (std::find(list.begin(), list.end(), tris.piece[t]) == list.end()) list.push_back(tris.piece[t]);
    }
  }
  return pieces;
}

}  // namespace quil::goal
