// The two host calls that give the deformed mesh: when the host refuses one,
// the report names the check's line, the failing status is returned, no point
// moves and a display the first build began is ended.
#include <gtest/gtest.h>
#include <maya/MTypes.h>

#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

struct RefusalCase {
  const char* name;
  quilhost::HostCall call;
  int line201502;
  int line201600;
  bool firstBuild;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusalCases[] = {
    {"InputArrayOnFirstBuild", quilhost::HostCall::OutputArrayValue, 198, 208, true},
    {"InputArrayAfterBuild", quilhost::HostCall::OutputArrayValue, 198, 208, false},
    {"InputElementOnFirstBuild", quilhost::HostCall::JumpToElement, 200, 210, true},
    {"InputElementAfterBuild", quilhost::HostCall::JumpToElement, 200, 210, false},
};

class ApiErrorTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(ApiErrorTest, ReportsAndReturnsTheFailingStatus) {
  const RefusalCase& c = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  if (!c.firstBuild) {
    ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
    rig.transcript.clear();
  }
  rig.session.failCall(c.call, "input");
#if MAYA_API_VERSION >= 201600
  const int line = c.line201600;
#else
  const int line = c.line201502;
#endif

  EXPECT_EQ(MStatus::kFailure, rig.session.evaluate(rig.node, 0).statusCode());
  const std::vector<std::string> report = {
      "", "API error detected in .\\quilMorphDeformer.cpp at line " + std::to_string(line),
      "(kFailure): Unexpected Internal Failure"};
  EXPECT_EQ(report, rig.stderrLines());
  EXPECT_EQ(kDeformedPoints, rig.session.outputPoints(rig.node, 0));
  EXPECT_EQ(c.firstBuild ? shownProgress(0) : std::vector<std::string>(), rig.progress());
  EXPECT_TRUE(rig.infos().empty());
  EXPECT_EQ(c.firstBuild ? 0u : 3u, rig.storedIndices("pointsA").size());

  // Once the host gives the mesh again, the node evaluates as ever.
  rig.session.clearFailures();
  rig.transcript.clear();
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_EQ(c.firstBuild ? shownProgress(1) : std::vector<std::string>(), rig.progress());
  EXPECT_TRUE(rig.stderrLines().empty());
  EXPECT_EQ(storedForm(kKnownBindings)[0], rig.storedValues("pointsA"));
}

INSTANTIATE_TEST_SUITE_P(QuilMorph, ApiErrorTest, testing::ValuesIn(kRefusalCases),
                         [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace nodetest
