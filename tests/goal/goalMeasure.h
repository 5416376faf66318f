#pragma once
// How far a deformed BASE lies from the truth, in units of the largest shape change of PRE -> TARGET.
#include <cstdint>
#include <vector>

#include "binding/objMesh.h"
#include "tests/goal/surfaceTruth.h"

namespace quil::goal {

/// The largest and the 99th-percentile value of a list.
struct Spread {
  double max = 0.0;
  double p99 = 0.0;
};

Spread spread(std::vector<double> values);

/// The largest vertex displacement |TARGET - PRE|.
double largestChange(const io::ObjMesh& pre, const io::ObjMesh& target);

/// OUT as the truth's weights carried to TARGET make it: BASE + TARGET(w) - PRE(w) (relative) or TARGET(w)
/// (absolute), #B by 3.
std::vector<double> truthOut(const io::ObjMesh& base, const io::ObjMesh& pre, const io::ObjMesh& target,
                             const PreTriangles& tris, const std::vector<TruthPoint>& truth, bool absolute);

/// |a_k - b_k| / scale for the vertices k where keep is true (all when keep is empty); a and b #B by 3.
std::vector<double> scaledGaps(const std::vector<double>& a, const std::vector<double>& b, double scale,
                               const std::vector<bool>& keep = {});

/// The vertices that lie on PRE's surface (within a quarter of its median edge) with UVs off by at most
/// one median PRE UV edge.
std::vector<bool> onSurface(const std::vector<TruthPoint>& truth, const PreTriangles& tris);

/// The pieces each PRE vertex belongs to.
std::vector<std::vector<std::int32_t>> vertexPieces(const PreTriangles& tris, std::size_t preVertexCount);

}  // namespace quil::goal
