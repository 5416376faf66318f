#pragma once
// The binding a surface binder should find, by brute force: each BASE vertex goes to its closest point on the
// piece of PRE whose UVs hold the vertex's UV.
#include <array>
#include <cstdint>
#include <vector>

#include "binding/objMesh.h"

namespace quil::goal {

using Vec3 = std::array<double, 3>;

/// What joins PRE's triangles into pieces.
enum class PieceRule {
  /// shared UV indices: a piece is a UV island
  UvIsland,
  /// shared vertices: a piece is a connected stretch of the mesh, its UV islands joined across their seams
  SharedVertices,
};

/// PRE's faces cut into triangles (fans), each with its corner vertices, corner UVs and piece.
struct PreTriangles {
  std::vector<std::array<std::int32_t, 3>> vertices;
  std::vector<std::array<std::int32_t, 3>> uvs;
  /// piece of each triangle
  std::vector<std::int32_t> piece;
  /// the median 3D length and the median UV length of PRE's triangle edges
  double medianEdge = 0.0;
  double medianUvEdge = 0.0;
};

PreTriangles preTriangles(const io::ObjMesh& pre, PieceRule rule);

/// One BASE vertex's closest point on its piece of PRE.
struct TruthPoint {
  std::int32_t triangle = -1;
  std::array<double, 3> weights{};
  /// 3D distance from the vertex to that point
  double distance = 0.0;
  /// UV distance from the vertex's nearest UV to the UV of that point
  double uvOffset = 0.0;
  /// the pieces searched: those holding one of the vertex's UVs, else the one nearest in UV
  std::vector<std::int32_t> pieces;
  /// the piece of the closest point of all of PRE, whatever the UVs say
  std::int32_t nearestPiece = -1;
};

/// The truth for every BASE vertex (a vertex without a UV gets triangle -1).
std::vector<TruthPoint> truthBinding(const io::ObjMesh& base, const io::ObjMesh& pre, const PreTriangles& tris);

/// The point of positions (#V by 3) at weights w of triangle t.
Vec3 pointOn(const std::vector<double>& positions, const PreTriangles& tris, std::int32_t t,
             const std::array<double, 3>& w);

}  // namespace quil::goal
