/*
 * Builds the inputs on which two implementations of a search over UV distances are compared. Each
 * builder lays out target and deformed UVs as meshes and passes them through sceneOf, which adds
 * the two target poses and the weights; partialSet then adds a membership. Fixed seeds make
 * repeated calls return the same scene. Draws from a shared generator depend on their order:
 * adding or moving one shifts those after it.
 */
#include "tests/equality/equalityScenes.h"

#include <iterator>
#include <limits>
#include <random>

#include "tests/support/meshes.h"
#include "tests/equality/uvMesh.h"

namespace equality {
namespace {

constexpr size_t kDeformed = 1300;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// preMesh and inMesh from one target layout, with positions that differ between them.
EqualityScene sceneOf(const quil::Mesh& target, const quil::Mesh& deformed) {
  // Both poses keep the target's UVs and faces and differ just in position, by up to 0.05 for pre
  // and up to 0.5 for in. Equal seeds would make the two sets of offsets proportional.
  EqualityScene scene;
  scene.pre = jittered(target, 11, 0.05f);
  scene.in = jittered(target, 12, 0.5f);
  scene.deformed = deformed;
  std::mt19937 rng(13);
  for (size_t k = 0; k < deformed.vertexCount(); ++k) scene.weights.push_back(uniform(rng, 0.0f, 1.0f));
  return scene;
}

// Target and points draw from one generator, so another targetCount also changes the deformed UVs.
// These may reach 0.2 beyond the target's range on each side, to cover lookups from outside it.
// The added 100 and 200 seed the mesh positions separately.
EqualityScene randomScene(uint32_t seed, size_t targetCount, float vMax) {
  std::mt19937 rng(seed);
  const UvList target = randomUvs(rng, targetCount, 0.0f, 0.0f, 1.0f, vMax);
  const UvList points = randomUvs(rng, kDeformed, -0.2f, -0.2f, 1.2f, vMax + 0.2f);
  return sceneOf(uvMesh(target, seed + 100), uvMesh(points, seed + 200));
}

EqualityScene randomTarget() { return randomScene(1, 300, 1.0f); }
EqualityScene randomUvsOnAStrip() { return randomScene(2, 150, 0.25f); }
EqualityScene targetOf1Vertex() { return randomScene(3, 1, 1.0f); }
EqualityScene targetOf2Vertices() { return randomScene(4, 2, 1.0f); }
EqualityScene targetOf3Vertices() { return randomScene(5, 3, 1.0f); }
EqualityScene targetOf49Vertices() { return randomScene(6, 49, 1.0f); }
EqualityScene targetOf50Vertices() { return randomScene(7, 50, 1.0f); }
EqualityScene targetOf51Vertices() { return randomScene(8, 51, 1.0f); }
EqualityScene targetOf80Vertices() { return randomScene(9, 80, 1.0f); }
// With zero-based entries, 81 vertices is the smallest target whose distance list has an entry 80,
// which the trace then shows; 80 vertices is the largest without it.
EqualityScene targetOf81Vertices() { return randomScene(10, 81, 1.0f); }

// A deformer applied to some vertices: every third one and the traced vertex 1210, not its neighbours.
EqualityScene partialSet() {
  EqualityScene scene = randomScene(11, 300, 1.0f);
  scene.partial = true;
  const int32_t count = static_cast<int32_t>(scene.deformed.positions.size() / 3);
  for (int32_t v = 0; v < count; ++v) {
    // 1209 is 3 * 403 and would pass the first test, so it is excluded by number; 1210 leaves
    // remainder 1 and is added by number; 1211 leaves remainder 2 and stays out. Walking v upwards
    // keeps members ascending, as EqualityScene requires.
    if ((v % 3 == 0 && v != 1209) || v == 1210) scene.members.push_back(v);
  }
  return scene;
}

// Tight clumps of target vertices with empty space between them.
EqualityScene clusteredUvs() {
  std::mt19937 rng(20);
  UvList target;
  const float centres[5][2] = {{0.1f, 0.1f}, {0.9f, 0.15f}, {0.5f, 0.5f}, {0.2f, 0.85f}, {0.8f, 0.9f}};
  for (int k = 0; k < 250; ++k) {
    const float* c = centres[k % 5];
    // pu is drawn in a statement of its own because C++ leaves the order of argument evaluation
    // open; two draws inside one call could swap U and V between compilers.
    const float pu = uniform(rng, c[0] - 1e-3f, c[0] + 1e-3f);
    target.add(pu, uniform(rng, c[1] - 1e-3f, c[1] + 1e-3f));
  }
  UvList points = randomUvs(rng, kDeformed / 2, 0.0f, 0.0f, 1.0f, 1.0f);
  while (points.size() < kDeformed) {
    const float* c = centres[points.size() % 5];
    const float pu = uniform(rng, c[0] - 2e-3f, c[0] + 2e-3f);
    points.add(pu, uniform(rng, c[1] - 2e-3f, c[1] + 2e-3f));
  }
  return sceneOf(uvMesh(target, 21), uvMesh(points, 22));
}

// Deformed vertices on target vertices and edges every few steps: ties everywhere.
EqualityScene regularGrids() { return sceneOf(testmesh::grid(14, 14), testmesh::grid(35, 35)); }
EqualityScene unevenGrids() { return sceneOf(testmesh::grid(10, 10), testmesh::grid(40, 30)); }

// Target vertices sharing one UV index, others on distinct indices at equal positions;
// deformed vertices stacked on a few UVs.
EqualityScene stackedUvs() {
  UvList target;
  target.add(0.5f, 0.5f);
  // The first 60 vertices share UV 0. The next 60 have their own indices on a 5 by 5 lattice, so
  // positions repeat: k = 0, 25 and 50 all give (0, 0). The last 40 pile up on (0.25, 0.75), also
  // a lattice point. Quarters are exact in float, so the positions are exactly equal.
  std::vector<int32_t> uvOf(60, 0);
  for (int k = 0; k < 60; ++k) {
    target.add(0.25f * static_cast<float>(k % 5), 0.25f * static_cast<float>(k / 5 % 5));
    uvOf.push_back(static_cast<int32_t>(target.size() - 1));
  }
  for (int k = 0; k < 40; ++k) {
    target.add(0.25f, 0.75f);
    uvOf.push_back(static_cast<int32_t>(target.size() - 1));
  }
  UvList points;
  const float spots[][2] = {{0.5f, 0.5f}, {0.25f, 0.75f}, {0.0f, 0.0f},  {0.125f, 0.125f},
                            {0.3f, 0.6f}, {1.0f, 1.0f},   {0.5f, 0.25f}, {2.0f, 2.0f}};
  for (const auto& s : spots) points.add(s[0], s[1]);
  std::vector<int32_t> pointUv;
  // Since 3 and 8 share no factor, each full run of eight k visits all eight spots, and k / 8
  // shifts the start: k = 0, 1, 2 give 0, 3, 6 and k = 8 gives 1.
  for (size_t k = 0; k < kDeformed; ++k) pointUv.push_back(static_cast<int32_t>((3 * k + k / 8) % 8));
  return sceneOf(uvMesh(target, uvOf, 30), uvMesh(points, pointUv, 31));
}

// Deformed UVs far from the target: beyond the selection's start value, overflowing, or tiny.
EqualityScene farOutside() {
  std::mt19937 rng(40);
  UvList points;
  const float spots[][2] = {{20000.0f, 0.0f}, {0.0f, -20000.0f}, {9999.0f, 0.5f},   {1e30f, 1e30f},  {-1e20f, 3.0f},
                            {5.0f, 5.0f},     {-30.0f, 2.0f},    {1e-30f, -1e-30f}, {10000.5f, 0.5f}};
  while (points.size() < kDeformed) {
    if (points.size() % 3 == 0) {
      const auto& s = spots[points.size() / 3 % std::size(spots)];
      points.add(s[0], s[1]);
    } else {
      const float pu = uniform(rng, -100.0f, 100.0f);
      points.add(pu, uniform(rng, -100.0f, 100.0f));
    }
  }
  return sceneOf(testmesh::grid(12, 12), uvMesh(points, 41));
}

// NaN and infinite UVs on both sides.
EqualityScene nonFiniteUvs() {
  std::mt19937 rng(50);
  UvList target = randomUvs(rng, 200, 0.0f, 0.0f, 1.0f, 1.0f);
  for (size_t k = 0; k < target.size(); ++k) {
    // The order of the tests matters where they overlap: k = 91 gets NaN first and ends with
    // -infinity in U, while k = 77 keeps NaN in U and infinity in V.
    if (k % 7 == 0) target.u[k] = kNaN;
    if (k % 11 == 0) target.v[k] = kInf;
    if (k % 13 == 0) target.u[k] = -kInf;
  }
  UvList points = randomUvs(rng, kDeformed, -0.1f, -0.1f, 1.1f, 1.1f);
  for (size_t k = 0; k < points.size(); ++k) {
    // The traced vertex 1210 is a multiple of 10 but not of 9 or 17, so its V is -infinity and its
    // U finite.
    if (k % 9 == 0) points.u[k] = kNaN;
    if (k % 10 == 0) points.v[k] = -kInf;
    if (k % 17 == 0) points.u[k] = kInf;
  }
  return sceneOf(uvMesh(target, 51), uvMesh(points, 52));
}

EqualityScene targetAllNaN() {
  std::mt19937 rng(55);
  UvList target;
  for (int k = 0; k < 90; ++k) target.add(kNaN, kNaN);
  return sceneOf(uvMesh(target, 56), uvMesh(randomUvs(rng, kDeformed, 0.0f, 0.0f, 1.0f, 1.0f), 57));
}

// UDIM tiles side by side over U 0..10, each with its own grid, borders shared in position.
EqualityScene udimTiles() {
  quil::Mesh target;
  for (int tile = 0; tile < 10; ++tile) {
    const auto t = static_cast<float>(tile);
    quil::Mesh g = testmesh::grid(4, 4, t, 0.0f, t + 1.0f, 1.0f);
    // Both offsets are taken before the tile is appended, because its own indices start at zero.
    // Positions and UVs are indexed separately, hence two offsets.
    const auto offset = static_cast<int32_t>(target.vertexCount());
    const auto uvOffset = static_cast<int32_t>(target.u.size());
    target.positions.insert(target.positions.end(), g.positions.begin(), g.positions.end());
    target.u.insert(target.u.end(), g.u.begin(), g.u.end());
    target.v.insert(target.v.end(), g.v.begin(), g.v.end());
    target.faceCounts.insert(target.faceCounts.end(), g.faceCounts.begin(), g.faceCounts.end());
    for (int32_t f : g.faceVertices) target.faceVertices.push_back(f + offset);
    for (int32_t f : g.faceUvs) target.faceUvs.push_back(f + uvOffset);
  }
  std::mt19937 rng(60);
  UvList points = randomUvs(rng, kDeformed, 0.0f, 0.0f, 10.0f, 1.0f);
  // Every fifth point moves to a whole U from 0 to 10, on a tile border; at 1 to 9 two tiles meet
  // there. For example, k = 5 gives 5 and k = 15 gives 4.
  for (size_t k = 0; k < points.size(); k += 5) points.u[k] = static_cast<float>(k % 11);
  return sceneOf(target, uvMesh(points, 61));
}

// Deformed UVs at exactly 1000.0 from target vertices, the value a selection pass marks with.
EqualityScene distanceOf1000() {
  UvList target;
  for (int j = 0; j <= 8; ++j) {
    for (int i = 0; i <= 8; ++i) target.add(static_cast<float>(i) / 8.0f, static_cast<float>(j) / 8.0f);
  }
  // These three and the grid's corner (0, 0) each lie exactly 1000 from the spot (600, 800), by
  // offsets of 600 and 800.
  target.add(1200.0f, 1600.0f);
  target.add(0.0f, 1600.0f);
  target.add(1200.0f, 0.0f);
  // Around (5000, 5000): one vertex at exactly 1000.0 below two nearer ones in index order,
  // and one at exactly 10000.0, the selection's start value.
  target.add(4400.0f, 4200.0f);
  target.add(5000.0f, 5001.0f);
  target.add(5003.0f, 5004.0f);
  target.add(-1000.0f, -3000.0f);
  std::mt19937 rng(70);
  UvList points;
  const float spots[][2] = {{600.0f, 800.0f},   {-600.0f, -800.0f}, {800.0f, 600.0f}, {600.0f, -800.0f},
                            {-800.0f, 0.0f},    {0.0f, 1000.0f},    {1000.0f, 0.0f},  {600.0f, 2400.0f},
                            {5000.0f, 5000.0f}, {-1000.0f, 7000.0f}};
  while (points.size() < kDeformed) {
    if (points.size() % 2 == 0) {
      const auto& s = spots[points.size() / 2 % std::size(spots)];
      points.add(s[0], s[1]);
    } else {
      const float pu = uniform(rng, 599.0f, 601.0f);
      points.add(pu, uniform(rng, 799.0f, 801.0f));
    }
  }
  return sceneOf(uvMesh(target, 71), uvMesh(points, 72));
}

}  // namespace

const std::vector<SceneCase>& sceneCases() {
  // A local static is built on the first call, so users in other source files do not depend on
  // initialization order. The names become test names and must stay unique.
  static const std::vector<SceneCase> cases = {
      {"RandomUvs", randomTarget},
      {"RandomUvsOnAStrip", randomUvsOnAStrip},
      {"ClusteredUvs", clusteredUvs},
      {"RegularGrids", regularGrids},
      {"UnevenGrids", unevenGrids},
      {"StackedUvs", stackedUvs},
      {"FarOutside", farOutside},
      {"NonFiniteUvs", nonFiniteUvs},
      {"TargetAllNaN", targetAllNaN},
      {"UdimTiles", udimTiles},
      {"DistanceOf1000", distanceOf1000},
      {"TargetOf1Vertex", targetOf1Vertex},
      {"TargetOf2Vertices", targetOf2Vertices},
      {"TargetOf3Vertices", targetOf3Vertices},
      {"TargetOf49Vertices", targetOf49Vertices},
      {"TargetOf50Vertices", targetOf50Vertices},
      {"TargetOf51Vertices", targetOf51Vertices},
      {"TargetOf80Vertices", targetOf80Vertices},
      {"TargetOf81Vertices", targetOf81Vertices},
      {"PartialSet", partialSet},
  };
  return cases;
}

}  // namespace equality
