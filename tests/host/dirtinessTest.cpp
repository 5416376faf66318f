// Dirtiness: a change marks what it affects, through chains of dependencies,
// and an evaluation cleans the output.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/meshes.h"
#include "tests/host/probeFixture.h"

namespace {

// Checks which changes make the output stale. A case holds a change to apply and whether it should
// reach outputGeometry. The test first evaluates to get a clean output, since otherwise the flag
// left from setup would hide the effect, then applies the change and evaluates again. A separate
// test looks at the changed attribute and what depends on it.
struct DirtyCase {
  const char* name;
  std::function<bool(quilhost::Session&, const MObject&, std::string&)> change;
  bool dirtiesOutput;
};

void PrintTo(const DirtyCase& c, std::ostream* os) { *os << c.name; }

const DirtyCase kDirtyCases[] = {
    {"ConnectedMesh",
     [](quilhost::Session& s, const MObject& n, std::string& e) {
       return s.connectMesh(n, "probeMesh", testmesh::grid(2, 2), e);
     },
     true},
    {"InputGeometry",
     [](quilhost::Session& s, const MObject& n, std::string& e) {
       // This is the same grid the test already set; setting geometry counts as a change even when
       // the points are equal.
       return s.setInputGeometry(n, 0, testmesh::grid(1, 1), e);
     },
     true},
    {"ChainThroughDerived",
     [](quilhost::Session& s, const MObject& n, std::string&) { return s.setNumber(n, "ratio", 0.5); }, true},
    {"UnrelatedNumber", [](quilhost::Session& s, const MObject& n, std::string&) { return s.setNumber(n, "whole", 3); },
     false},
    {"ArrayElement", [](quilhost::Session& s, const MObject& n, std::string&) { return s.setElement(n, "list", 4, 1); },
     false},
};

using DirtinessTest = ProbeCaseTest<DirtyCase>;

TEST_P(DirtinessTest, ChangeMarksTheOutputOnlyWhenItAffectsIt) {
  const DirtyCase& c = GetParam();
  ASSERT_TRUE(session.setInputGeometry(node, 0, testmesh::grid(1, 1), error)) << error;
  // New input geometry leaves the output dirty, so the clean state below must come from evaluate.
  ASSERT_TRUE(session.isDirty(node, "outputGeometry"));
  ASSERT_TRUE(session.evaluate(node, 0));
  ASSERT_FALSE(session.isDirty(node, "outputGeometry"));

  ASSERT_TRUE(c.change(session, node, error)) << error;
  EXPECT_EQ(c.dirtiesOutput, session.isDirty(node, "outputGeometry"));
  // The short name must find the same flag as the long one.
  EXPECT_EQ(c.dirtiesOutput, session.isDirty(node, "og"));
  ASSERT_TRUE(session.evaluate(node, 0));
  EXPECT_FALSE(session.isDirty(node, "outputGeometry"));
}

INSTANTIATE_TEST_SUITE_P(ProbeType, DirtinessTest, testing::ValuesIn(kDirtyCases), CaseName());

// Setting ratio marks ratio and derived, which depends on it, but not whole, so the marking
// follows the declared dependencies and does not spread over the node.
TEST_F(ProbeTest, ChangedAttributeIsDirtyItself) {
  ASSERT_TRUE(session.setNumber(node, "ratio", 0.5));
  EXPECT_TRUE(session.isDirty(node, "ratio"));
  EXPECT_TRUE(session.isDirty(node, "derived"));
  EXPECT_FALSE(session.isDirty(node, "whole"));
}

}  // namespace
