// The search's single precision is behaviour: targets where working in double (distances, dot
// products, the denominator, or the inside test's sum) would pick another corner or flip the
// inside test. The coordinates are hexadecimal so that each is the single-precision value meant.
#include "tests/search/searchKinds.h"

#include <gtest/gtest.h>

#include <tuple>

namespace quil::test {
namespace {

struct PrecisionCase {
  const char* name;
  std::vector<float> u, v;
  float pointU, pointV;
  Correspondence expected;
  bool inside;
};

void PrintTo(const PrecisionCase& c, std::ostream* os) { *os << c.name; }

const PrecisionCase kPrecisionCases[] = {
    // Vertices 1 and 2 lie at the same distance in single precision, so the lower index comes
    // first; in double vertex 2 is nearer and the triangle would be (0, 2, 1).
    {"DistanceTieInSingle",
     {0.0f, 1.75f, 0x1.bffffcp+0f, 0x1.000006p+1f},
     {1.75f, -1.25f, -1.25f, 0.25f},
     -0x1.333334p-1f,
     -0x1.99999cp-4f,
     {0, 1, 2, 0.75f, 0.25f, 0.0f},
     true},
    // The dot products, each rounded to single, place the point inside triangle (1, 2, 0) at the
    // first try; kept in double they give a negative weight, and the search ends in failure.
    {"DotProductsRoundedToSingle",
     {1.0f, 0x1.bffffep+0f, 1.0f, -1.5f},
     {-1.5f, 0x1.fffffap+0f, -0x1.7ffffep+0f, -0x1.3ffffap+0f},
     0x1.19999ap+0f,
     0x1.999996p+0f,
     {1, 2, 0, 0.875f, 0.125f, 0.0f},
     true},
    // The denominator in single leaves the point outside of every try; in double the first try
    // would find it inside triangle (1, 3, 2).
    {"DenominatorInSingle",
     {2.0f, -1.25f, 0x1.800004p-1f, -1.5f},
     {-1.25f, 0.0f, -2.0f, 0x1.fffffep-3f},
     -0x1.19999ap+0f,
     -0x1.99999ap-3f,
     {1, 3, 2, 1.0f, 0.0f, 0.0f},
     false},
    // s + t rounds to 1 in single, so the point on the far edge is not inside; the sum in double
    // is below 1 and would accept it with weights (2^-25, 0.51666665, 0.48333332).
    {"InsideSumInSingle",
     {-1.25f, 1.75f, -1.75f, 0.0f},
     {1.25f, -1.75f, -1.75f, -0.5f},
     0x1.99999ap-3f,
     -0x1.999998p-3f,
     {3, 0, 1, 1.0f, 0.0f, 0.0f},
     false},
};

class SearchPrecisionTest : public testing::TestWithParam<std::tuple<SearchKind, PrecisionCase>> {};

TEST_P(SearchPrecisionTest, KeepsSinglePrecision) {
  const auto& [kind, c] = GetParam();
  const Target target = ownUvs(c.u, c.v);
  auto search = kind.make();
  search->prepare(target.u, target.v, target.vertexUvIndex);

  Evaluation evaluation;
  const SearchResult result = evaluation.find(*search, c.pointU, c.pointV, 7);

  EXPECT_EQ(c.inside, result.inside);
  EXPECT_EQ(c.expected.a, result.correspondence.a);
  EXPECT_EQ(c.expected.b, result.correspondence.b);
  EXPECT_EQ(c.expected.c, result.correspondence.c);
  EXPECT_EQ(c.expected.wa, result.correspondence.wa);
  EXPECT_EQ(c.expected.wb, result.correspondence.wb);
  EXPECT_EQ(c.expected.wc, result.correspondence.wc);
  const std::vector<std::string> failure = {"Not inside---7-----at---50", "\nFails:  1"};
  EXPECT_EQ(c.inside ? std::vector<std::string>{} : failure, evaluation.lines);
}

INSTANTIATE_TEST_SUITE_P(BothSearches, SearchPrecisionTest,
                         testing::Combine(testing::ValuesIn(kSearchKinds), testing::ValuesIn(kPrecisionCases)),
                         [](const testing::TestParamInfo<SearchPrecisionTest::ParamType>& param) {
                           return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace quil::test
