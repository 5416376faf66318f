#pragma once
// Meshes for the equality scenes: UV layouts as plain lists, positions apart from the UVs.
#include <cstdint>
#include <random>
#include <vector>

#include "common/mesh.h"

namespace equality {

/// UV positions, one entry per UV index.
struct UvList {
  std::vector<float> u;
  std::vector<float> v;

  /// Appends the UV position (pu, pv).
  void add(float pu, float pv) {
    u.push_back(pu);
    v.push_back(pv);
  }
  /// @return the number of UV positions
  size_t size() const { return u.size(); }
};

/// A float in [lo, hi) from 24 random bits, the same on every standard library.
inline float uniform(std::mt19937& rng, float lo, float hi) {
  const float unit = static_cast<float>(rng() >> 8) * 0x1p-24f;
  return lo + (hi - lo) * unit;
}

/// n random UV positions over [u0, u1) x [v0, v1).
inline UvList randomUvs(std::mt19937& rng, size_t n, float u0, float v0, float u1, float v1) {
  UvList uvs;
  for (size_t k = 0; k < n; ++k) {
    const float pu = uniform(rng, u0, u1);
    uvs.add(pu, uniform(rng, v0, v1));
  }
  return uvs;
}

/// A mesh whose vertex k has UV index uvOfVertex[k] of `uvs`, each vertex in a degenerate
/// triangle of its own (so that its one UV is unambiguous), at a random position.
/// @param[in] uvs  #UV positions
/// @param[in] uvOfVertex  #n UV indices, one per vertex
/// @param[in] seed  seed of the positions
inline quil::Mesh uvMesh(const UvList& uvs, const std::vector<int32_t>& uvOfVertex, uint32_t seed) {
  std::mt19937 rng(seed);
  quil::Mesh m;
  m.u = uvs.u;
  m.v = uvs.v;
  for (size_t k = 0; k < uvOfVertex.size(); ++k) {
    for (int c = 0; c < 3; ++c) m.positions.push_back(static_cast<double>(uniform(rng, -1.0f, 1.0f)));
    m.faceCounts.push_back(3);
    for (int c = 0; c < 3; ++c) {
      m.faceVertices.push_back(static_cast<int32_t>(k));
      m.faceUvs.push_back(uvOfVertex[k]);
    }
  }
  return m;
}

/// uvMesh with vertex k on UV k.
inline quil::Mesh uvMesh(const UvList& uvs, uint32_t seed) {
  std::vector<int32_t> own(uvs.size());
  for (size_t k = 0; k < own.size(); ++k) own[k] = static_cast<int32_t>(k);
  return uvMesh(uvs, own, seed);
}

/// The mesh with every coordinate moved by its own random amount in [-amount, amount).
inline quil::Mesh jittered(quil::Mesh m, uint32_t seed, float amount) {
  std::mt19937 rng(seed);
  for (double& x : m.positions) x += static_cast<double>(uniform(rng, -amount, amount));
  return m;
}

}  // namespace equality
