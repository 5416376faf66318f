// The fixed-vertex trace: one info line for geometry index 1210 of a first
// build, with what the search left and what was just stored for that point.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <tuple>

#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

/// A double as the host's text type appends it.
std::string decimal(double value) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

/// A target of 10 x 10 vertices at integer UVs (i, j), vertex 10j + i.
quil::Mesh uvGrid() { return testmesh::grid(9, 9, 0.0f, 0.0f, 9.0f, 9.0f); }

struct TraceCase {
  const char* name;
  int points;
  bool gridTarget;  // the 100-vertex grid, else the 4-vertex square
  float u, v;       // UV of every deformed point
  std::vector<std::string> traces;
};

void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }

const std::string kQuarterWeights = "\nweights___0.5___0.25___0.25---0";

const TraceCase kTraceCases[] = {
    {"NoTraceUpTo1210Points", 1210, false, 0.25f, 0.25f, {}},
    {"FewTargetVertices", 1211, false, 0.25f, 0.25f, {"MinsLength50" + kQuarterWeights + "\n-neightbors--0---1---2"}},
    {"Vertex80Chosen",
     1300,
     true,
     0.25f,
     8.25f,
     {"MinsLength50---80---1000" + kQuarterWeights + "\n-neightbors--80---81---90"}},
    {"Vertex80NotChosen",
     1211,
     true,
     8.25f,
     0.25f,
     {"MinsLength50---80---" + decimal(static_cast<double>(std::sqrt(8.25f * 8.25f + 7.75f * 7.75f))) +
      kQuarterWeights + "\n-neightbors--8---9---18"}},
};

class TraceTest : public testing::TestWithParam<std::tuple<Registration, TraceCase>> {};

TEST_P(TraceTest, ShowsIndex1210OfAFirstBuildOnce) {
  const auto& [registration, c] = GetParam();
  Rig rig(registration);
  ASSERT_TRUE(rig.ready()) << rig.error;
  const quil::Mesh target = c.gridTarget ? uvGrid() : inSquare();
  std::vector<float> u(static_cast<size_t>(c.points), c.u), v(static_cast<size_t>(c.points), c.v);
  ASSERT_TRUE(rig.bind(target, target, testmesh::pointCloud(u, v))) << rig.error;
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  EXPECT_EQ(c.traces, rig.infos());

  rig.transcript.clear();
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  EXPECT_TRUE(rig.infos().empty());
}

INSTANTIATE_TEST_SUITE_P(BothSearches, TraceTest,
                         testing::Combine(testing::Values(Registration::Module, Registration::ReferenceModule),
                                          testing::ValuesIn(kTraceCases)),
                         [](const testing::TestParamInfo<TraceTest::ParamType>& p) {
                           return std::string(std::get<0>(p.param) == Registration::Module ? "Fast" : "Reference") +
                                  std::get<1>(p.param).name;
                         });

}  // namespace
}  // namespace nodetest
