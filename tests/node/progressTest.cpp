// The progress display of a first build: one step per 25th of the points,
// as commands at level 201502 and as the computation's events at 201600.
#include <gtest/gtest.h>

#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

/// n deformed points along a line inside the square's lower triangle.
quil::Mesh line(int n) {
  std::vector<float> u, v;
  for (int k = 0; k < n; ++k) {
    u.push_back(0.05f + 0.4f * static_cast<float>(k) / static_cast<float>(n));
    v.push_back(0.1f);
  }
  return testmesh::pointCloud(u, v);
}

struct ProgressCase {
  const char* name;
  int points;
  int steps;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

const ProgressCase kProgressCases[] = {
    {"NoPoints", 0, 0},          {"TwentyFourPoints", 24, 1}, {"TwentySixPoints", 26, 25},
    {"FortyNinePoints", 49, 48}, {"FiftyPoints", 50, 24},     {"OnePoint", 1, 1},
};

class FirstBuildProgressTest : public testing::TestWithParam<ProgressCase> {};

TEST_P(FirstBuildProgressTest, StepsFallOnEvery25thOfThePoints) {
  const ProgressCase& c = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), line(c.points))) << rig.error;
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_EQ(shownProgress(c.steps), rig.progress());
  EXPECT_TRUE(rig.infos().empty());
  EXPECT_EQ(static_cast<size_t>(c.points), rig.storedIndices("pointsA").size());

  // Without points nothing was bound, so the next call is a first build again.
  rig.transcript.clear();
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_EQ(c.points == 0 ? shownProgress(0) : std::vector<std::string>(), rig.progress());
}

INSTANTIATE_TEST_SUITE_P(QuilMorph, FirstBuildProgressTest, testing::ValuesIn(kProgressCases),
                         [](const testing::TestParamInfo<ProgressCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace nodetest
