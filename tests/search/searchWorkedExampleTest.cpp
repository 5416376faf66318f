/*
 * Runs both search implementations on small targets whose answers can be worked out by hand, and
 * compares results bit for bit. Each case gives a UV target, a point, the triangle and weights
 * expected, and the tables and info lines the search should leave behind. The test prepares a
 * search with the target, fills the evaluation's scratch and message with stale data, calls find
 * once and then checks the result, the three scratch tables, the lines and the failure count.
 * Because the tables are compared whole, both implementations must agree on intermediate state as
 * well as on the answer.
 */
#include "tests/search/searchKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace quil::test {
namespace {

// The weights belong to the corners in order, wa to a, wb to b and wc to c, and blend the corners'
// UVs back to the point. In CornerDropped, 0.4375 * (0, 0) + 0.4375 * (2, 0) + 0.125 * (1, -2)
// gives (1, -0.25).
struct WorkedCase {
  const char* name;
  std::vector<float> u, v;
  float pointU, pointV;
  Correspondence expected;
  bool inside;
  // Vertex indices, nearest first and padded with 0. The list starts with 50 entries and loses one
  // for each corner dropped, hence 49 and 48 in two of the cases.
  std::vector<int32_t> candidates;
  // Keeps its 50 entries even when a corner is dropped, so in CornerDropped the 0.75 of the
  // dropped vertex 2 still stands first.
  std::vector<double> minDistances;
  // One entry per target vertex. A vertex taken as a candidate is overwritten with 1000.0, while
  // one that was never taken keeps its real distance.
  std::vector<double> uvDistances;
  std::vector<std::string> lines;
};

void PrintTo(const WorkedCase& c, std::ostream* os) { *os << c.name; }

// Expected distances are rounded to single first and widened afterwards. A root taken directly in
// double would differ in the low digits and fail the exact comparison.
double widened(float x) { return static_cast<double>(x); }

const std::vector<float> kSquareU = {0, 1, 0, 1};
const std::vector<float> kSquareV = {0, 0, 1, 1};
const std::vector<double> kSquareMarked = {1000.0, 1000.0, 1000.0, 1000.0};
// The 7 matches the current index that the test passes to find, and the 1 is the failure count
// after a single failed search.
const std::vector<std::string> kFirstFailure = {"Not inside---7-----at---50", "\nFails:  1"};

// Distances from (0.25, 0.25) to the corners of the unit square, nearest first.
const std::vector<double> kQuarterDistances = {widened(std::sqrt(0.125f)), widened(std::sqrt(0.625f)),
                                               widened(std::sqrt(0.625f)), widened(std::sqrt(1.125f))};

// In TwoCornersDropped the order by distance is 1, 3, 4, 0, 2; dropping 3 and 4 leaves triangle
// (1, 0, 2). In ExactMarkDistanceRepeatsLowerIndex vertex 0 lies (600, 800) from the point,
// exactly 1000.0 away and so equal to the mark, and it must not displace the nearer corners.
const WorkedCase kWorkedCases[] = {
    {"InsideLowerTriangle",
     kSquareU,
     kSquareV,
     0.25f,
     0.25f,
     {0, 1, 2, 0.5f, 0.25f, 0.25f},
     true,
     filled<int32_t>({0, 1, 2, 3}, 0, 50),
     filled(kQuarterDistances, 1000.0, 50),
     kSquareMarked,
     {}},
    {"InsideUpperTriangle",
     kSquareU,
     kSquareV,
     0.75f,
     0.75f,
     {3, 1, 2, 0.5f, 0.25f, 0.25f},
     true,
     filled<int32_t>({3, 1, 2, 0}, 0, 50),
     filled(kQuarterDistances, 1000.0, 50),
     kSquareMarked,
     {}},
    {"OnFirstEdge",
     kSquareU,
     kSquareV,
     0.5f,
     0.0f,
     {0, 1, 2, 0.5f, 0.5f, 0.0f},
     true,
     filled<int32_t>({0, 1, 2, 3}, 0, 50),
     filled({0.5, 0.5, widened(std::sqrt(1.25f)), widened(std::sqrt(1.25f))}, 1000.0, 50),
     kSquareMarked,
     {}},
    {"OnDiagonalEdge",
     kSquareU,
     kSquareV,
     0.5f,
     0.5f,
     {0, 1, 2, 1.0f, 0.0f, 0.0f},
     false,
     filled<int32_t>({0, 1, 2, 3}, 0, 50),
     filled(std::vector<double>(4, widened(std::sqrt(0.5f))), 1000.0, 50),
     kSquareMarked,
     kFirstFailure},
    {"FarVertexNeverChosen",
     {0, 1, 0, 1, 900},
     {0, 0, 1, 1, 900},
     0.25f,
     0.25f,
     {0, 1, 2, 0.5f, 0.25f, 0.25f},
     true,
     filled<int32_t>({0, 1, 2, 3}, 0, 50),
     filled(kQuarterDistances, 1000.0, 50),
     {1000.0, 1000.0, 1000.0, 1000.0, widened(std::sqrt(1619100.125f))},
     {}},
    {"CornerDropped",
     {0, 2, 1, 1},
     {0, 0, 0.5f, -2},
     1.0f,
     -0.25f,
     {0, 1, 3, 0.4375f, 0.4375f, 0.125f},
     true,
     filled<int32_t>({0, 1, 3}, 0, 49),
     filled({0.75, widened(std::sqrt(1.0625f)), widened(std::sqrt(1.0625f)), 1.75}, 1000.0, 50),
     kSquareMarked,
     {}},
    // The point lies beyond the nearest corner: the two others go, entries 3 and 4 move up.
    {"TwoCornersDropped",
     {1, 0.5f, -2, 1.5f, 0},
     {-1.5f, 0.5f, 0.5f, 0, 1.625f},
     0.0f,
     0.0f,
     {1, 0, 2, 0.5f, 0.25f, 0.25f},
     true,
     filled<int32_t>({1, 0, 2}, 0, 48),
     filled({widened(std::sqrt(0.5f)), 1.5, 1.625, widened(std::sqrt(3.25f)), widened(std::sqrt(4.25f))}, 1000.0, 50),
     std::vector<double>(5, 1000.0),
     {}},
    {"OneVertex",
     {0},
     {0},
     0.75f,
     1.0f,
     {0, 0, 0, 1.0f, 0.0f, 0.0f},
     false,
     std::vector<int32_t>(50, 0),
     filled({1.25}, 1000.0, 50),
     {1000.0},
     kFirstFailure},
    {"TwoVertices",
     {0, 1},
     {0, 0},
     0.75f,
     0.0f,
     {1, 0, 0, 1.0f, 0.0f, 0.0f},
     false,
     filled<int32_t>({1, 0}, 0, 50),
     filled({0.25, 0.75}, 1000.0, 50),
     {1000.0, 1000.0},
     kFirstFailure},
    {"NothingWithinReach",
     kSquareU,
     kSquareV,
     20000.0f,
     0.0f,
     {0, 0, 0, 1.0f, 0.0f, 0.0f},
     false,
     std::vector<int32_t>(50, 0),
     filled({10000.0}, 1000.0, 50),
     {1000.0, 19999.0, 20000.0, 19999.0},
     kFirstFailure},
    {"ExactMarkDistanceRepeatsLowerIndex",
     {600.25f, 0, 1, 0, 1},
     {800.25f, 0, 0, 1, 1},
     0.25f,
     0.25f,
     {1, 2, 3, 0.5f, 0.25f, 0.25f},
     true,
     filled<int32_t>({1, 2, 3, 4}, 0, 50),
     filled(kQuarterDistances, 1000.0, 50),
     {1000.0, 1000.0, 1000.0, 1000.0, 1000.0},
     {}},
};

class SearchWorkedExampleTest : public testing::TestWithParam<std::tuple<SearchKind, WorkedCase>> {};

TEST_P(SearchWorkedExampleTest, MatchesWorkedExample) {
  const auto& [kind, c] = GetParam();
  const Target target = ownUvs(c.u, c.v);
  auto search = kind.make();
  search->prepare(target.u, target.v, target.vertexUvIndex);

  // Leftovers of an earlier point must not show through.
  Evaluation evaluation;
  evaluation.scratch = {{5.0, 6.0}, {9, 9, 9}, {7.0}};
  // Leftover text would turn up in the captured lines if a search appended to the message without
  // clearing it.
  evaluation.message = "stale";
  const SearchResult result = evaluation.find(*search, c.pointU, c.pointV, 7);

  EXPECT_EQ(c.inside, result.inside);
  EXPECT_EQ(c.expected.a, result.correspondence.a);
  EXPECT_EQ(c.expected.b, result.correspondence.b);
  EXPECT_EQ(c.expected.c, result.correspondence.c);
  EXPECT_EQ(c.expected.wa, result.correspondence.wa);
  EXPECT_EQ(c.expected.wb, result.correspondence.wb);
  EXPECT_EQ(c.expected.wc, result.correspondence.wc);
  EXPECT_EQ(c.candidates, evaluation.scratch.candidates);
  EXPECT_EQ(c.minDistances, evaluation.scratch.minDistances);
  EXPECT_EQ(c.uvDistances, evaluation.scratch.uvDistances);
  EXPECT_EQ(c.lines, evaluation.lines);
  // A case that expects lines is a failed search, which must count exactly once.
  EXPECT_EQ(c.lines.empty() ? 0u : 1u, evaluation.failureCount);
}

// Each search is paired with each case, and the joined names, such as FastCornerDropped, stay
// unique and alphanumeric as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(BothSearches, SearchWorkedExampleTest,
                         testing::Combine(testing::ValuesIn(kSearchKinds), testing::ValuesIn(kWorkedCases)),
                         [](const testing::TestParamInfo<SearchWorkedExampleTest::ParamType>& param) {
                           return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace quil::test
