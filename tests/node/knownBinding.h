#pragma once
// A target square and three deformed points whose correspondences on it are
// known from the search's worked examples.
#include <cstdint>
#include <vector>

#include "common/correspondence.h"
#include "common/mesh.h"
#include "tests/support/meshes.h"

namespace nodetest {

/// One stored correspondence: inMesh vertices A, B, C and their weights.
using Binding = quil::Correspondence;

/// The square target: UVs (0,0), (1,0), (0,1), (1,1) on vertices 0 to 3, one quad, at these positions.
inline quil::Mesh square(const std::vector<double>& points) {
  quil::Mesh m = testmesh::grid(1, 1);
  m.positions = points;
  return m;
}

/// A deformed cloud: vertex k at UV (u[k], v[k]) and at positions[3k..3k+2].
inline quil::Mesh cloud(const std::vector<float>& u, const std::vector<float>& v,
                        const std::vector<double>& positions) {
  quil::Mesh m = testmesh::pointCloud(u, v);
  m.positions = positions;
  return m;
}

/// Positions of inMesh and preMesh, and of the deformed points; no two coordinates alike.
inline const std::vector<double> kInSquare = {0.1, 0.2, 0.3, 1.7, -0.4, 0.9, -0.6, 1.3, 2.2, 1.1, 1.9, -0.5};
inline const std::vector<double> kPreSquare = {0.0, 0.1, 0.05, 1.2, 0.3, 0.4, 0.2, 1.1, -0.3, 0.9, 1.4, 0.6};
inline const std::vector<double> kDeformedPoints = {0.31, 0.27, 0.05, 0.77, 0.71, -0.13, 0.52, -0.02, 0.4};

/// UVs of the three deformed points: inside the lower triangle, inside the upper one, on the first edge.
inline const std::vector<float> kDeformedU = {0.25f, 0.75f, 0.5f};
inline const std::vector<float> kDeformedV = {0.25f, 0.75f, 0.0f};
inline const std::vector<Binding> kKnownBindings = {
    {0, 1, 2, 0.5f, 0.25f, 0.25f}, {3, 1, 2, 0.5f, 0.25f, 0.25f}, {0, 1, 2, 0.5f, 0.5f, 0.0f}};

inline quil::Mesh inSquare() { return square(kInSquare); }
inline quil::Mesh preSquare() { return square(kPreSquare); }
inline quil::Mesh deformedThree() { return cloud(kDeformedU, kDeformedV, kDeformedPoints); }

/// The stored attributes' values for these bindings, by attribute in load order.
inline std::vector<std::vector<double>> storedForm(const std::vector<Binding>& bindings) {
  std::vector<std::vector<double>> columns(6);
  for (const Binding& b : bindings) {
    columns[0].push_back(b.a);
    columns[1].push_back(b.b);
    columns[2].push_back(b.c);
    columns[3].push_back(static_cast<double>(b.wa));
    columns[4].push_back(static_cast<double>(b.wb));
    columns[5].push_back(static_cast<double>(b.wc));
  }
  return columns;
}

}  // namespace nodetest
