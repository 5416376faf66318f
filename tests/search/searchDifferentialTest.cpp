/*
 * Runs a reference search and a fast search side by side over generated UV targets and requires
 * the same result at every point, with floats compared bit for bit. Each family function seeds its
 * own generator and returns scenes, a scene being a target plus the points to look up on it. The
 * test prepares a fresh pair of searches for each scene, then feeds both the same points in order.
 * One Evaluation per search lives through the whole scene, so messages and failure counts build up
 * and are compared after each point. The families aim at ties, stacked vertices, very large or
 * small coordinates and distances around 1000.0.
 */
#include "tests/search/searchKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace quil::test {
namespace {

struct UvPosition {
  float u;
  float v;
};

/// A target and the points searched on it, one evaluation.
struct Scene {
  Target target;
  std::vector<UvPosition> points;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Bit patterns, with every NaN alike: the searches must agree to the bit, not on NaN payloads.
uint32_t bits(float x) { return std::isnan(x) ? 0x7fc00000u : std::bit_cast<uint32_t>(x); }

// Works element by element, as vector equality on the doubles would fail for two NaNs and would
// let 0.0 pass for -0.0.
std::vector<uint64_t> bits(const std::vector<double>& xs) {
  std::vector<uint64_t> out;
  for (const double x : xs) {
    out.push_back(std::isnan(x) ? 0x7ff8000000000000u : std::bit_cast<uint64_t>(x));
  }
  return out;
}

// The distribution is built anew for each draw, so the generator is the only state. Adding,
// dropping or reordering draws changes every later scene of the same family.
float uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

// Gives an index from 0 to n - 1. n must be at least 1: with 0 the upper bound would be -1, below
// the lower one, which the distribution does not allow.
int32_t below(std::mt19937& rng, std::size_t n) {
  return std::uniform_int_distribution<int32_t>(0, static_cast<int32_t>(n) - 1)(rng);
}

Target randomTarget(std::mt19937& rng, std::size_t n, float uMax, float vMax) {
  Target target;
  for (std::size_t k = 0; k < n; ++k) {
    target.u.push_back(uniform(rng, 0.0f, uMax));
    target.v.push_back(uniform(rng, 0.0f, vMax));
    target.vertexUvIndex.push_back(static_cast<int32_t>(k));
  }
  return target;
}

// Row by row from the origin: vertex r * columns + c sits at (c * step, r * step). The index
// pushed is the table's size before the push, so vertex and UV index are equal.
Target gridTarget(int columns, int rows, float step) {
  Target target;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      target.u.push_back(static_cast<float>(c) * step);
      target.v.push_back(static_cast<float>(r) * step);
      target.vertexUvIndex.push_back(static_cast<int32_t>(target.vertexUvIndex.size()));
    }
  }
  return target;
}

// Goes through vertexUvIndex, because a vertex number is not a UV index once vertices share UVs,
// as in the stacked scenes.
UvPosition uvOf(const Target& target, int32_t vertex) {
  const int32_t j = target.vertexUvIndex[vertex];
  return {target.u[j], target.v[j]};
}

// Points that make ties and edge cases likely: on vertices, on edges, at centroids, far away,
// at exactly 1000.0 from a vertex, and not finite.
std::vector<UvPosition> probePoints(const Target& target, std::mt19937& rng, int count, float lo, float hi) {
  // For a target with vertices the result holds 2 * count + 12 points: a uniform one and a derived
  // one per round, then the fixed far ones. A count of 12 meets each of the six derived kinds
  // twice. Without vertices the derived points are left out.
  std::vector<UvPosition> points;
  const std::size_t n = target.vertexUvIndex.size();
  for (int i = 0; i < count; ++i) {
    points.push_back({uniform(rng, lo, hi), uniform(rng, lo, hi)});
    if (n == 0) {
      continue;
    }
    // The three picks may be the same vertex or share a position, so a midpoint or centroid can
    // also land on a vertex.
    const UvPosition a = uvOf(target, below(rng, n));
    const UvPosition b = uvOf(target, below(rng, n));
    const UvPosition c = uvOf(target, below(rng, n));
    switch (i % 6) {
      case 0: points.push_back(a); break;
      case 1: points.push_back({(a.u + b.u) * 0.5f, (a.v + b.v) * 0.5f}); break;
      case 2: points.push_back({(a.u + b.u + c.u) / 3.0f, (a.v + b.v + c.v) / 3.0f}); break;
      // 600 and 800 are the legs of a right triangle with hypotenuse 1000: 360000 + 640000 =
      // 1000000. This tests the mark on a diagonal, the next case along U alone.
      case 3: points.push_back({a.u - 600.0f, a.v - 800.0f}); break;
      case 4: points.push_back({a.u + 1000.0f, a.v}); break;
      default: points.push_back({a.u * 0.75f + b.u * 0.25f, a.v * 0.75f + b.v * 0.25f}); break;
    }
  }
  // 9999.5 and 20000 lie on either side of 10000.0, the value minDistances hold for an empty
  // target. At 1e30 and 3e38 the square of an offset no longer fits a float.
  const UvPosition far[] = {{hi + 5.0f, lo - 5.0f}, {1500.0f, 0.5f}, {0.5f, -999.0f}, {9999.5f, 0.0f},
                            {20000.0f, 0.0f},       {-1e30f, 0.0f},  {3e38f, -3e38f}, {kNaN, 0.5f},
                            {0.5f, kNaN},           {kInf, 0.5f},    {0.5f, -kInf},   {kInf, kInf}};
  points.insert(points.end(), std::begin(far), std::end(far));
  return points;
}

Scene sceneOf(Target target, std::mt19937& rng, int count, float lo, float hi) {
  // The points are derived from the target's vertices, so they must be made before the target is
  // moved into the scene.
  std::vector<UvPosition> points = probePoints(target, rng, count, lo, hi);
  return {std::move(target), std::move(points)};
}

std::vector<Scene> randomScenes() {
  std::mt19937 rng(11);
  std::vector<Scene> scenes;
  // 49, 50 and 51 straddle the 50 entries of the candidate list, so there are targets that cannot
  // fill it, just fill it and overflow it by one.
  for (const std::size_t n : {1, 2, 3, 4, 5, 7, 10, 20, 49, 50, 51, 64, 100, 300}) {
    // The generator goes in by reference, so the target's draws come first and the points' draws
    // follow, whatever order the arguments are evaluated in.
    scenes.push_back(sceneOf(randomTarget(rng, n, 1.0f, 1.0f), rng, 40, -0.2f, 1.2f));
  }
  return scenes;
}

std::vector<Scene> gridScenes() {
  std::mt19937 rng(12);
  std::vector<Scene> scenes;
  for (const int size : {1, 2, 3, 4, 7, 8, 10}) {
    // 0.25 is exact in binary, so equal distances stay equal. 0.1 is not, so rounding can split a
    // tie in the last bits, and both searches must split it alike.
    for (const float step : {0.25f, 0.1f}) {
      Scene scene = sceneOf(gridTarget(size, size, step), rng, 12, -0.1f, 1.0f);
      // Every node, edge midpoint and cell centre of the grid: ties everywhere.
      for (int r = 0; r < 2 * size; ++r) {
        for (int c = 0; c < 2 * size; ++c) {
          // Even c and r give a node, one odd an edge midpoint, both odd a cell centre: c = 1, r =
          // 1 at step 0.25 is (0.125, 0.125). The last half step falls just outside the grid.
          scene.points.push_back({static_cast<float>(c) * step * 0.5f, static_cast<float>(r) * step * 0.5f});
        }
      }
      scenes.push_back(std::move(scene));
    }
  }
  // 51 vertices on one line from u = 0 to 25: no three of them span a triangle with any area.
  scenes.push_back(sceneOf(gridTarget(51, 1, 0.5f), rng, 30, -1.0f, 26.0f));
  // The grid spans 0 to 1800 both ways, so a point near one corner has many vertices farther off
  // than 1000.0.
  scenes.push_back(sceneOf(gridTarget(7, 7, 300.0f), rng, 30, -500.0f, 2500.0f));
  return scenes;
}

std::vector<Scene> stackedScenes() {
  std::mt19937 rng(13);
  std::vector<Scene> scenes;
  for (const std::size_t n : {3, 20, 49, 50, 51, 120}) {
    // Few distinct positions, each held by several UV indices.
    Target coincident;
    for (std::size_t k = 0; k < n; ++k) {
      // Three values of u and two of v allow at most six positions, so with 120 vertices at least
      // one position holds 20 or more.
      coincident.u.push_back(static_cast<float>(below(rng, 3)) * 0.5f);
      coincident.v.push_back(static_cast<float>(below(rng, 2)) * 0.5f);
      coincident.vertexUvIndex.push_back(static_cast<int32_t>(k));
    }
    scenes.push_back(sceneOf(std::move(coincident), rng, 20, -0.5f, 1.5f));

    // Vertices sharing UV indices, with unused and non-finite UV entries in the table.
    Target shared = randomTarget(rng, n / 3 + 2, 1.0f, 1.0f);
    shared.u.push_back(kNaN);
    shared.v.push_back(0.5f);
    shared.vertexUvIndex.clear();
    for (std::size_t k = 0; k < n; ++k) {
      // The bound leaves out the last entry, the NaN one just added, so it stays in the table with
      // no vertex using it. For n = 3 the table has four entries and the draw gives 0 to 2.
      shared.vertexUvIndex.push_back(below(rng, shared.u.size() - 1));
    }
    scenes.push_back(sceneOf(std::move(shared), rng, 20, -0.2f, 1.2f));
  }
  return scenes;
}

std::vector<Scene> nonFiniteScenes() {
  std::mt19937 rng(14);
  const float odd[] = {kNaN, kInf, -kInf};
  std::vector<Scene> scenes;
  for (const std::size_t n : {1, 3, 10, 49, 50, 51, 200}) {
    Target target = randomTarget(rng, n, 1.0f, 1.0f);
    for (std::size_t k = 0; k < n; k += 3) {
      (k % 2 == 0 ? target.u : target.v)[k] = odd[k % 3];
    }
    scenes.push_back(sceneOf(std::move(target), rng, 25, -0.2f, 1.2f));
  }
  // Each of the three positions has a coordinate that is not finite, so no vertex is at a finite
  // distance from any point.
  Target allOdd = ownUvs({kNaN, kInf, 0.5f}, {0.5f, 0.5f, -kInf});
  scenes.push_back(sceneOf(std::move(allOdd), rng, 10, 0.0f, 1.0f));
  return scenes;
}

std::vector<Scene> farScenes() {
  std::mt19937 rng(15);
  std::vector<Scene> scenes;
  for (const std::size_t n : {1, 2, 3, 49, 50, 51}) {
    Target target = randomTarget(rng, n, 1.0f, 1.0f);
    std::vector<UvPosition> points;
    // The circles are centred on the origin while the vertices fill the unit square, so at 999.9
    // and 1000.5 some vertices can be nearer than 1000.0 and others beyond it.
    for (const float distance : {500.0f, 999.0f, 999.9f, 1000.5f, 1500.0f, 9999.0f, 10001.0f}) {
      for (int i = 0; i < 6; ++i) {
        const float angle = uniform(rng, 0.0f, 6.2831853f);
        points.push_back({distance * std::cos(angle), distance * std::sin(angle)});
      }
    }
    scenes.push_back({std::move(target), std::move(points)});
  }
  // Half the vertices beyond 1000.0 of most points, so that fewer than 50 are in reach.
  Target split = randomTarget(rng, 120, 1.0f, 1.0f);
  for (std::size_t k = 0; k < split.u.size(); k += 2) {
    split.u[k] += 1200.0f;
  }
  scenes.push_back(sceneOf(std::move(split), rng, 40, -200.0f, 1400.0f));
  return scenes;
}

std::vector<Scene> exactMarkScenes() {
  std::mt19937 rng(16);
  std::vector<Scene> scenes;
  const UvPosition offsets[] = {{600, 800}, {-800, 600}, {0, 1000}, {-1000, 0}, {600, -800}};
  for (const std::size_t near : {0, 2, 5, 30, 49, 60}) {
    // Vertices at exactly 1000.0 from the points, with indices below and above the near ones.
    Target target;
    std::vector<UvPosition> points;
    for (int p = 0; p < 4; ++p) {
      // Multiples of 0.25 and 0.5 add to 600, 800 and 1000 without rounding in float, which keeps
      // the vertices placed from these points at exactly 1000.0.
      points.push_back({static_cast<float>(p) * 0.25f, static_cast<float>(p % 2) * 0.5f});
    }
    for (const UvPosition& o : offsets) {
      // The table's size is the number of the vertex about to be added, so the vertices take the
      // points in turn: 0 to 4 belong to points 0, 1, 2, 3 and 0. It must be read before the push
      // to u.
      const UvPosition p = points[target.u.size() % points.size()];
      target.u.push_back(p.u + o.u);
      target.v.push_back(p.v + o.v);
    }
    for (std::size_t k = 0; k < near; ++k) {
      target.u.push_back(static_cast<float>(below(rng, 8)) * 0.125f);
      target.v.push_back(static_cast<float>(below(rng, 8)) * 0.125f);
    }
    for (const UvPosition& o : offsets) {
      const UvPosition p = points[target.u.size() % points.size()];
      target.u.push_back(p.u - o.u);
      target.v.push_back(p.v - o.v);
    }
    for (std::size_t k = 0; k < target.u.size(); ++k) {
      target.vertexUvIndex.push_back(static_cast<int32_t>(k));
    }
    // probePoints counts vertices by vertexUvIndex, so the indices must be filled in first, or it
    // would take the target for an empty one.
    std::vector<UvPosition> probes = probePoints(target, rng, 12, -0.5f, 1.5f);
    points.insert(points.end(), probes.begin(), probes.end());
    scenes.push_back({std::move(target), std::move(points)});
  }
  return scenes;
}

std::vector<Scene> udimScenes() {
  std::mt19937 rng(17);
  std::vector<Scene> scenes;
  Target udim = randomTarget(rng, 400, 10.0f, 1.0f);
  std::vector<UvPosition> points;
  for (int i = 0; i < 80; ++i) {
    points.push_back({uniform(rng, -0.5f, 10.5f), uniform(rng, -0.2f, 1.2f)});
  }
  // Whole values of u are the borders between tiles, 0 and 10 being the outer ends of the row.
  for (int tile = 0; tile <= 10; ++tile) {
    points.push_back({static_cast<float>(tile), 0.5f});
  }
  scenes.push_back({std::move(udim), std::move(points)});
  scenes.push_back(sceneOf(gridTarget(41, 5, 0.25f), rng, 40, -0.5f, 10.5f));
  return scenes;
}

std::vector<Scene> extremeScenes() {
  std::mt19937 rng(18);
  std::vector<Scene> scenes;
  // Offsets so small that their squares underflow: distances collapse to a few values, 0 most.
  for (const float scale : {1e-22f, 1e-19f, 1e-40f}) {
    Target tiny;
    for (std::size_t k = 0; k < 300; ++k) {
      // In float, 1e-22 squared is about 1e-44, some seven times the smallest positive value,
      // while 1e-40 squared is 0.
      tiny.u.push_back(uniform(rng, -1.0f, 1.0f) * scale);
      tiny.v.push_back(uniform(rng, -1.0f, 1.0f) * scale);
      tiny.vertexUvIndex.push_back(static_cast<int32_t>(k));
    }
    std::vector<UvPosition> points = {{0, 0}, {scale, 0}, {0, -scale}, {scale * 0.5f, scale * 0.25f}};
    std::vector<UvPosition> probes = probePoints(tiny, rng, 15, -scale, scale);
    points.insert(points.end(), probes.begin(), probes.end());
    scenes.push_back({std::move(tiny), std::move(points)});
  }
  // Four spots one float step apart: every distance underflows to 0, and so does a radius.
  Target spots;
  const float step = std::numeric_limits<float>::denorm_min();
  for (std::size_t k = 0; k < 512; ++k) {
    // k counts through the four corners (0, 0), (1, 0), (0, 1) and (1, 1) in steps, so each spot
    // holds 128 of the 512 vertices.
    spots.u.push_back(static_cast<float>(k % 2) * step);
    spots.v.push_back(static_cast<float>(k / 2 % 2) * step);
    spots.vertexUvIndex.push_back(static_cast<int32_t>(k));
  }
  scenes.push_back({std::move(spots), {{0, 0}, {step, step}, {0.5f, 0.5f}, {-step, 0}}});

  // An ordinary unit triangle, entries 4 to 6, sits among positions whose squared distances
  // overflow a float. Sums inside probePoints can overflow too, such as 3e38 + 3e38, which adds
  // infinite points.
  Target huge = ownUvs({1e30f, -1e30f, 3e38f, -3e38f, 0, 1, 0, 1e20f, 3.4e38f, 1e-30f},
                       {0, 1e30f, 3e38f, -3e38f, 0, 0, 1, 1e20f, -3.4e38f, 1e-40f});
  scenes.push_back(sceneOf(std::move(huge), rng, 30, -2.0f, 2.0f));
  return scenes;
}

std::vector<Scene> largeScenes() {
  std::mt19937 rng(19);
  std::vector<Scene> scenes;
  scenes.push_back(sceneOf(randomTarget(rng, 2000, 1.0f, 1.0f), rng, 40, -0.1f, 1.1f));
  scenes.push_back(sceneOf(gridTarget(45, 45, 1.0f / 44.0f), rng, 40, -0.1f, 1.1f));
  // Cells finer than the spacing of floats this small.
  for (const float scale : {1e-22f, 1e-44f}) {
    Target tiny;
    for (std::size_t k = 0; k < 2000; ++k) {
      // 1e-44 is only seven of the smallest float steps, so a coordinate takes at most 15 values
      // and the 2000 vertices share at most 225 positions.
      tiny.u.push_back(uniform(rng, -1.0f, 1.0f) * scale);
      tiny.v.push_back(uniform(rng, -1.0f, 1.0f) * scale);
      tiny.vertexUvIndex.push_back(static_cast<int32_t>(k));
    }
    scenes.push_back({std::move(tiny), {{0, 0}, {scale, 0}, {-0.3f * scale, 0.2f * scale}, {5.0f * scale, 0}}});
  }
  return scenes;
}

// Every node, edge midpoint and cell centre of the lattice's first columns and rows: ties
// everywhere.
void addLatticePoints(int columns, int rows, float step, std::vector<UvPosition>& points) {
  // Adds 4 * columns * rows points, 252 for 7 by 9. They start at the origin, so they meet the
  // nodes only of a lattice that starts there too and has the same step.
  for (int r = 0; r < 2 * rows; ++r) {
    for (int c = 0; c < 2 * columns; ++c) {
      points.push_back({static_cast<float>(c) * step * 0.5f, static_cast<float>(r) * step * 0.5f});
    }
  }
}

// Targets large enough for the index's grid, laid out on lattices so that ties abound.
std::vector<Scene> denseLatticeScenes() {
  std::mt19937 rng(20);
  std::vector<Scene> scenes;
  for (const float step : {0.25f, 0.1f}) {
    Scene scene = sceneOf(gridTarget(18, 18, step), rng, 20, -0.2f, 18.0f * step);
    addLatticePoints(7, 9, step, scene.points);
    scenes.push_back(std::move(scene));
  }

  // Each lattice position held by three UV indices, each UV index by two vertices.
  Target stacked;
  for (int copy = 0; copy < 3; ++copy) {
    for (int r = 0; r < 12; ++r) {
      for (int c = 0; c < 12; ++c) {
        stacked.u.push_back(static_cast<float>(c) * 0.125f);
        stacked.v.push_back(static_cast<float>(r) * 0.125f);
      }
    }
  }
  // 432 UV entries give 864 vertices, six on each of the 144 positions.
  for (std::size_t j = 0; j < 2 * stacked.u.size(); ++j) {
    stacked.vertexUvIndex.push_back(static_cast<int32_t>(j / 2));
  }
  // Without the shuffle, vertices 2j and 2j + 1 would share UV j. Mixed up, the vertices tied at
  // one distance have scattered numbers, which tests how ties are ordered.
  std::shuffle(stacked.vertexUvIndex.begin(), stacked.vertexUvIndex.end(), rng);
  Scene stackedScene = sceneOf(std::move(stacked), rng, 20, -0.2f, 1.6f);
  addLatticePoints(6, 5, 0.125f, stackedScene.points);
  scenes.push_back(std::move(stackedScene));

  // Vertices at exactly 1000.0 from lattice points, among 300 near ones.
  Target marked = gridTarget(20, 15, 0.125f);
  const UvPosition offsets[] = {{600, 800}, {-800, 600}, {0, 1000}, {-1000, 0}, {600, -800}};
  for (int p = 0; p < 40; ++p) {
    const UvPosition o = offsets[p % 5];
    // Inserting at the front gives the 40 marked vertices the lowest numbers, ahead of the 300
    // near ones. Both tables must be inserted into alike to keep u and v paired. For p = 9 the
    // vertex is (600.125, -799.875), 1000.0 from lattice point (0.125, 0.125).
    marked.u.insert(marked.u.begin(), static_cast<float>(p % 8) * 0.125f + o.u);
    marked.v.insert(marked.v.begin(), static_cast<float>(p / 8) * 0.125f + o.v);
  }
  // The grid's indices cover 300 entries, but the table now has 340, so they are made afresh.
  marked.vertexUvIndex.clear();
  for (std::size_t k = 0; k < marked.u.size(); ++k) {
    marked.vertexUvIndex.push_back(static_cast<int32_t>(k));
  }
  Scene markedScene = sceneOf(std::move(marked), rng, 20, -0.2f, 2.6f);
  addLatticePoints(8, 5, 0.125f, markedScene.points);
  scenes.push_back(std::move(markedScene));

  // UDIM tiles 0 to 10 along U.
  Scene udim = sceneOf(gridTarget(81, 9, 0.125f), rng, 40, -0.2f, 10.2f);
  addLatticePoints(9, 9, 0.125f, udim.points);
  scenes.push_back(std::move(udim));
  return scenes;
}

struct Family {
  const char* name;
  // A function rather than the scenes themselves, so that a family is built only when its test
  // runs.
  std::vector<Scene> (*make)();
};

// GoogleTest finds this by argument lookup and prints the family's name instead of the raw bytes
// of the struct.
void PrintTo(const Family& family, std::ostream* os) { *os << family.name; }

// The names become test name suffixes, so they must be unique and hold only letters, digits or
// underscores.
const Family kFamilies[] = {
    {"Random", &randomScenes},   {"Grid", &gridScenes},
    {"Stacked", &stackedScenes}, {"NonFinite", &nonFiniteScenes},
    {"Far", &farScenes},         {"ExactMark", &exactMarkScenes},
    {"Udim", &udimScenes},       {"Extreme", &extremeScenes},
    {"Large", &largeScenes},     {"DenseLattice", &denseLatticeScenes},
};

class SearchDifferentialTest : public testing::TestWithParam<Family> {};

TEST_P(SearchDifferentialTest, FastMatchesReference) {
  const std::vector<Scene> scenes = GetParam().make();
  for (std::size_t s = 0; s < scenes.size(); ++s) {
    const Scene& scene = scenes[s];
    auto reference = makeReferenceSearch();
    auto fast = makeFastSearch();
    reference->prepare(scene.target.u, scene.target.v, scene.target.vertexUvIndex);
    fast->prepare(scene.target.u, scene.target.v, scene.target.vertexUvIndex);
    // Kept across all points of the scene, so that anything a search leaves behind in the scratch
    // meets the next point.
    Evaluation expected;
    Evaluation actual;
    for (std::size_t i = 0; i < scene.points.size(); ++i) {
      const UvPosition p = scene.points[i];
      SCOPED_TRACE(testing::Message() << "scene " << s << " (n " << scene.target.vertexUvIndex.size() << "), point "
                                      << i << " (" << p.u << ", " << p.v << ")");
      // On odd points the fast search is told not to fill uvDistances and must leave them empty,
      // although the even point before ran on the same scratch.
      const bool fill = i % 2 == 0;
      const int32_t index = static_cast<int32_t>(i);
      const SearchResult want = expected.find(*reference, p.u, p.v, index);
      const SearchResult got = actual.find(*fast, p.u, p.v, index, fill);

      EXPECT_EQ(want.inside, got.inside);
      EXPECT_EQ(want.correspondence.a, got.correspondence.a);
      EXPECT_EQ(want.correspondence.b, got.correspondence.b);
      EXPECT_EQ(want.correspondence.c, got.correspondence.c);
      EXPECT_EQ(bits(want.correspondence.wa), bits(got.correspondence.wa));
      EXPECT_EQ(bits(want.correspondence.wb), bits(got.correspondence.wb));
      EXPECT_EQ(bits(want.correspondence.wc), bits(got.correspondence.wc));
      // Compares the order of the candidates as well as their values, so ties must be resolved the
      // same way.
      EXPECT_EQ(expected.scratch.candidates, actual.scratch.candidates);
      EXPECT_EQ(bits(expected.scratch.minDistances), bits(actual.scratch.minDistances));
      if (fill) {
        EXPECT_EQ(bits(expected.scratch.uvDistances), bits(actual.scratch.uvDistances));
      } else {
        EXPECT_TRUE(actual.scratch.uvDistances.empty());
      }
      EXPECT_EQ(expected.lines, actual.lines);
      EXPECT_EQ(expected.message, actual.message);
      EXPECT_EQ(expected.failureCount, actual.failureCount);
      // Lines and counts carry over from point to point, so one difference would show again at
      // every later point. Stopping here leaves only the first in the report.
      if (HasFailure()) {
        return;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(GeneratedCases, SearchDifferentialTest, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<Family>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quil::test
