// The search floor is only a fair measure if it finds what a search must: the same k nearest as
// looking at every point, on grids, clusters, duplicates and queries outside the points.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "bench/floor/floorGrid.h"

namespace {

// uv holds u and v in turn for each point, the layout that Grid reads.
struct Layout {
  std::string name;
  std::vector<float> uv;
};

// Names the case in test listings and failures.
void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

// The seed is fixed, so a failing case comes back on the next run.
std::vector<float> randomPoints(std::size_t n, float spread, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(0.0f, spread);
  std::vector<float> uv;
  for (std::size_t i = 0; i < 2 * n; ++i) uv.push_back(d(rng));
  return uv;
}

// Gives (side + 1) squared points, 3721 for side 60. Even spacing makes many distances equal or
// nearly so, which puts the ordering of ties to the test.
std::vector<float> gridPoints(int side) {
  std::vector<float> uv;
  for (int j = 0; j <= side; ++j)
    for (int i = 0; i <= side; ++i) {
      uv.push_back(static_cast<float>(i) / static_cast<float>(side));
      uv.push_back(static_cast<float>(j) / static_cast<float>(side));
    }
  return uv;
}

// Cells are sized for an even spread, and this breaks it: 5040 points give 50 cells a side, each
// about 0.02 wide, so the 3000 points within 0.01 of the corner crowd into one cell.
std::vector<float> clustered() {
  std::vector<float> uv = randomPoints(2000, 1.0f, 3);
  const std::vector<float> dense = randomPoints(3000, 0.01f, 4);
  uv.insert(uv.end(), dense.begin(), dense.end());
  for (int i = 0; i < 40; ++i) uv.insert(uv.end(), {0.5f, 0.5f});  // duplicates tie on distance
  return uv;
}

class FloorGridTest : public testing::TestWithParam<Layout> {};

TEST_P(FloorGridTest, FindsTheSameNearestAsLookingAtEveryPoint) {
  const std::vector<float>& uv = GetParam().uv;
  // The grid keeps a reference to uv, not a copy; the test parameter outlives it.
  const floorgrid::Grid grid(uv);
  const std::vector<float> queries = randomPoints(300, 1.4f, 9);
  std::vector<floorgrid::Neighbour> fast, brute;
  for (std::size_t q = 0; q < queries.size(); q += 2) {
    // Shifts the queries to between -0.2 and 1.2, so some fall outside the unit square on every
    // side.
    const float u = queries[q] - 0.2f;
    const float v = queries[q + 1] - 0.2f;
    // 50 is more than Few and OnePoint hold, so there both searches must return every point.
    for (std::size_t k : {std::size_t{1}, std::size_t{50}}) {
      grid.nearest(u, v, k, fast);
      floorgrid::bruteNearest(uv, u, v, k, brute);
      ASSERT_EQ(fast.size(), brute.size());
      for (std::size_t i = 0; i < fast.size(); ++i) {
        // Indices can be compared exactly because both searches compute the squared distance with
        // the same float expression and break ties by the lower index.
        ASSERT_EQ(fast[i].index, brute[i].index) << "query " << u << " " << v << " k " << k << " rank " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FloorGridTest,
                         testing::Values(Layout{"Random", randomPoints(5000, 1.0f, 1)}, Layout{"Grid", gridPoints(60)},
                                         Layout{"Clustered", clustered()}, Layout{"Few", randomPoints(20, 1.0f, 2)},
                                         Layout{"OnePoint", {0.25f, 0.75f}}),
                         [](const testing::TestParamInfo<Layout>& param) { return param.param.name; });

}  // namespace
