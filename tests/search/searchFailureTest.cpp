/*
 * Pins down what each search returns and reports when it finds no triangle around the point. The
 * result then names one vertex three times, two lines go to the sink, and the failure count rises
 * by one. The tests reach this through a target without vertices, through running out of picks,
 * and through using up all 50 tries. Each test runs for every entry of kSearchKinds.
 */
#include "tests/search/searchKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace quil::test {
namespace {

class SearchFailureTest : public testing::TestWithParam<SearchKind> {};

// All the weight is on the first corner, so the three equal corners stand for that one vertex.
void expectFallback(int32_t vertex, const SearchResult& result) {
  EXPECT_FALSE(result.inside);
  EXPECT_EQ(vertex, result.correspondence.a);
  EXPECT_EQ(vertex, result.correspondence.b);
  EXPECT_EQ(vertex, result.correspondence.c);
  EXPECT_EQ(1.0f, result.correspondence.wa);
  EXPECT_EQ(0.0f, result.correspondence.wb);
  EXPECT_EQ(0.0f, result.correspondence.wc);
}

TEST_P(SearchFailureTest, EmptyTargetFailsBeforeAnyTry) {
  const Target empty;
  auto search = GetParam().make();
  search->prepare(empty.u, empty.v, empty.vertexUvIndex);
  Evaluation evaluation;
  // Vertex 0 is named although the target has none, so a caller must not use the index without
  // knowing that the target has vertices.
  expectFallback(0, evaluation.find(*search, 0.5f, 0.5f, 3));
  EXPECT_EQ(1u, evaluation.failureCount);
  EXPECT_EQ((std::vector<std::string>{"Not inside---3-----at---0", "\nFails:  1"}), evaluation.lines);
  // Both lists have their full 50 entries even with nothing to put in them, every one still at its
  // starting value.
  EXPECT_EQ(std::vector<int32_t>(50, 0), evaluation.scratch.candidates);
  EXPECT_EQ(std::vector<double>(50, 10000.0), evaluation.scratch.minDistances);
  EXPECT_TRUE(evaluation.scratch.uvDistances.empty());
}

TEST_P(SearchFailureTest, UnpreparedSearchHasEmptyTarget) {
  auto search = GetParam().make();
  Evaluation evaluation;
  expectFallback(0, evaluation.find(*search, 0.5f, 0.5f, 3));
  EXPECT_EQ(1u, evaluation.failureCount);
}

// A convex arc with the point far beyond its apex: every try cuts corners off until too few
// picks are left for a triangle.
TEST_P(SearchFailureTest, TooFewPicksLeftNamesNearestVertex) {
  std::vector<float> u;
  std::vector<float> v;
  for (int i = 0; i <= 60; ++i) {
    // x runs from -1 to 1 over 61 vertices. At i = 30 it is 0 and v is 1, the apex, 2 below the
    // point and nearer to it than any other vertex.
    const float x = static_cast<float>(i - 30) / 30.0f;
    u.push_back(x);
    v.push_back(1.0f - x * x);
  }
  const Target arc = ownUvs(u, v);
  auto search = GetParam().make();
  search->prepare(arc.u, arc.v, arc.vertexUvIndex);
  Evaluation evaluation;
  const SearchResult result = evaluation.find(*search, 0.0f, 3.0f, 12);

  const int32_t apex = 30;
  expectFallback(apex, result);
  EXPECT_LT(evaluation.scratch.candidates.size(), 3u);
  EXPECT_EQ(1u, evaluation.failureCount);
  // Stops the test here if lines are absent, as both are indexed below.
  ASSERT_EQ(2u, evaluation.lines.size());
  const std::string prefix = "Not inside---12-----at---";
  ASSERT_EQ(prefix, evaluation.lines[0].substr(0, prefix.size()));
  // The number after the prefix is the count of tries. Staying under 50 shows that the search
  // ended for lack of picks and not at the limit, which reads "at---50" in the next test.
  const int tries = std::stoi(evaluation.lines[0].substr(prefix.size()));
  EXPECT_GE(tries, 24);
  EXPECT_LT(tries, 50);
  EXPECT_EQ("\nFails:  1", evaluation.lines[1]);
}

TEST_P(SearchFailureTest, FailuresAreNumberedPerEvaluation) {
  const Target square = ownUvs({0, 1, 0, 1}, {0, 0, 1, 1});
  auto search = GetParam().make();
  search->prepare(square.u, square.v, square.vertexUvIndex);

  Evaluation first;
  // The centre lies on a diagonal, and any three corners of the square form a triangle with a
  // diagonal as its edge. A point on an edge does not count as inside, so all 50 tries fail.
  first.find(*search, 0.5f, 0.5f, 4);
  // This point is inside the triangle of the first three corners, so it adds no lines and leaves
  // the count at 1.
  first.find(*search, 0.25f, 0.25f, 5);
  first.find(*search, 0.5f, 0.5f, 6);
  EXPECT_EQ(2u, first.failureCount);
  EXPECT_EQ((std::vector<std::string>{"Not inside---4-----at---50", "\nFails:  1", "Not inside---6-----at---50",
                                      "\nFails:  2"}),
            first.lines);
  // The message holds the latest failure only, while the lines keep them all.
  EXPECT_EQ("\nFails:  2", first.message);

  // The same search with a new Evaluation counts from 1 again: the number belongs to the
  // evaluation, not to the search.
  Evaluation second;
  second.find(*search, 0.5f, 0.5f, 4);
  EXPECT_EQ((std::vector<std::string>{"Not inside---4-----at---50", "\nFails:  1"}), second.lines);
}

TEST_P(SearchFailureTest, EmptyInfoSinkIsSkipped) {
  const Target square = ownUvs({0, 1, 0, 1}, {0, 0, 1, 1});
  auto search = GetParam().make();
  search->prepare(square.u, square.v, square.vertexUvIndex);
  SearchScratch scratch;
  std::string message;
  uint32_t failureCount = 0;
  // Calls the search directly to pass a sink with no target. The centre of the square makes it
  // fail, so the reporting code is reached, and message and count must still be set.
  const SearchResult result = search->find(0.5f, 0.5f, 4, scratch, message, failureCount, InfoSink(), false);
  EXPECT_FALSE(result.inside);
  EXPECT_EQ(1u, failureCount);
  EXPECT_EQ("\nFails:  1", message);
}

INSTANTIATE_TEST_SUITE_P(BothSearches, SearchFailureTest, testing::ValuesIn(kSearchKinds),
                         [](const testing::TestParamInfo<SearchKind>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quil::test
