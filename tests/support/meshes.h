#pragma once
// Small meshes for tests, as plain lists.
#include <cstdint>
#include <vector>

#include "common/mesh.h"

namespace testmesh {

/// A grid of (nu+1) x (nv+1) vertices over UV [u0,u1] x [v0,v1], in quads,
/// position = (u, v, 0) scaled by `scale`, each vertex with its own UV.
inline quil::Mesh grid(int nu, int nv, float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f,
                       double scale = 1.0) {
  quil::Mesh m;
  for (int j = 0; j <= nv; ++j) {
    for (int i = 0; i <= nu; ++i) {
      float u = u0 + (u1 - u0) * static_cast<float>(i) / static_cast<float>(nu);
      float v = v0 + (v1 - v0) * static_cast<float>(j) / static_cast<float>(nv);
      m.positions.insert(m.positions.end(), {static_cast<double>(u) * scale, static_cast<double>(v) * scale, 0.0});
      m.u.push_back(u);
      m.v.push_back(v);
    }
  }
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      int a = j * (nu + 1) + i;
      int quad[4] = {a, a + 1, a + nu + 2, a + nu + 1};
      m.faceCounts.push_back(4);
      for (int q : quad) {
        m.faceVertices.push_back(q);
        m.faceUvs.push_back(q);
      }
    }
  }
  return m;
}

/// Points only, one per UV position, joined in triangles fan-wise (enough for the UV tables).
inline quil::Mesh pointCloud(const std::vector<float>& u, const std::vector<float>& v) {
  quil::Mesh m;
  for (size_t i = 0; i < u.size(); ++i) {
    m.positions.insert(m.positions.end(), {static_cast<double>(u[i]), static_cast<double>(v[i]), 0.0});
  }
  m.u = u;
  m.v = v;
  // Each vertex in one degenerate triangle of its own, so its only UV is its own.
  for (size_t i = 0; i < u.size(); ++i) {
    m.faceCounts.push_back(3);
    for (int k = 0; k < 3; ++k) {
      m.faceVertices.push_back(static_cast<int32_t>(i));
      m.faceUvs.push_back(static_cast<int32_t>(i));
    }
  }
  return m;
}

/// The mesh with every point moved by (dx, dy, dz).
inline quil::Mesh moved(quil::Mesh m, double dx, double dy, double dz) {
  for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
    m.positions[i] += dx;
    m.positions[i + 1] += dy;
    m.positions[i + 2] += dz;
  }
  return m;
}

}  // namespace testmesh
