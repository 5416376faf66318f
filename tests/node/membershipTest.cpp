// A deformer applied to some vertices only: the host visits the members of its
// set, and every list and stored attribute stays keyed by geometry index, in a
// first build, in the evaluations after it, and through a saved scene.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/meshes.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

/// The target, before and after a change that moves each vertex its own way.
quil::Mesh target() { return testmesh::grid(6, 6, 0.0f, 0.0f, 1.0f, 1.0f, 2.0); }
quil::Mesh changedTarget() {
  quil::Mesh m = target();
  for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
    const double x = m.positions[i], y = m.positions[i + 1];
    m.positions[i + 2] = 0.3 * x * x - 0.2 * y + 0.1 * x * y;
  }
  return m;
}
/// 41 x 41 deformed vertices inside the target's UV square: index 1210 exists.
quil::Mesh deformed() { return testmesh::grid(40, 40, 0.01f, 0.01f, 0.99f, 0.99f); }
constexpr int kDeformedPoints = 41 * 41;

std::vector<int32_t> allBut(int32_t skipped) {
  std::vector<int32_t> members;
  for (int32_t i = 0; i < kDeformedPoints; ++i) {
    if (i != skipped) members.push_back(i);
  }
  return members;
}

struct MembershipCase {
  const char* name;
  std::vector<int32_t> members;  // ascending
};

void PrintTo(const MembershipCase& c, std::ostream* os) { *os << c.name; }

const MembershipCase kMembershipCases[] = {
    {"ZeroTwoThree", {0, 2, 3}},
    {"AllButTheTracedVertex", allBut(1210)},
    {"AllButTheFirst", allBut(0)},
    {"LastOnly", {kDeformedPoints - 1}},
};

/// What the full set gives: output points and the six stored columns by geometry index.
struct FullRun {
  std::vector<double> out;
  std::vector<std::vector<double>> stored;
};

FullRun runFull(std::string& error) {
  FullRun run;
  Rig rig;
  if (!rig.ready() || !rig.bind(target(), changedTarget(), deformed()) || !rig.setModes(false, true) ||
      !rig.session.evaluate(rig.node, 0)) {
    error = rig.error;
    return run;
  }
  run.out = rig.session.outputPoints(rig.node, 0);
  for (const char* attribute : kStoredAttributes) run.stored.push_back(rig.storedValues(attribute));
  return run;
}

/// Members moved as with the full set, every other point where it was.
std::vector<double> expectedOutput(const FullRun& full, const std::vector<int32_t>& members) {
  std::vector<double> out = deformed().positions;
  for (int32_t m : members) {
    for (size_t c = 0; c < 3; ++c) out[3 * static_cast<size_t>(m) + c] = full.out[3 * static_cast<size_t>(m) + c];
  }
  return out;
}

size_t traceLines(const std::vector<std::string>& infos) {
  size_t n = 0;
  for (const std::string& line : infos) n += line.rfind("MinsLength", 0) == 0 ? 1 : 0;
  return n;
}

class MembershipTest : public testing::TestWithParam<MembershipCase> {};

TEST_P(MembershipTest, MembersMoveAsWithTheWholeSetAndKeepTheirOwnBinding) {
  const MembershipCase& c = GetParam();
  std::string error;
  const FullRun full = runFull(error);
  ASSERT_FALSE(full.out.empty()) << error;
  const std::vector<double> expected = expectedOutput(full, c.members);

  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(target(), changedTarget(), deformed())) << rig.error;
  ASSERT_TRUE(rig.setModes(false, true));
  ASSERT_TRUE(rig.session.setMembership(rig.node, 0, c.members, rig.error)) << rig.error;
  // The set lost points: the node hears of it once.
  EXPECT_EQ((std::vector<std::string>{"hallo"}), rig.transcript.texts(quilhost::HostEvent::Kind::Stdout));
  rig.transcript.clear();

  ASSERT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_EQ(expected, rig.session.outputPoints(rig.node, 0)) << "first build";
  const bool traced = std::binary_search(c.members.begin(), c.members.end(), 1210);
  EXPECT_EQ(traced ? 1u : 0u, traceLines(rig.infos()));

  // The next evaluation blends from the lists: each member must read its own entry.
  ASSERT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_EQ(expected, rig.session.outputPoints(rig.node, 0)) << "from the lists";

  const std::vector<uint32_t> members(c.members.begin(), c.members.end());
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(members, rig.storedIndices(kStoredAttributes[k])) << kStoredAttributes[k];
    std::vector<double> own;
    for (int32_t m : c.members) own.push_back(full.stored[k][static_cast<size_t>(m)]);
    EXPECT_EQ(own, rig.storedValues(kStoredAttributes[k])) << kStoredAttributes[k];
  }
}

TEST_P(MembershipTest, SavedSceneKeepsTheSetAndItsBinding) {
  const MembershipCase& c = GetParam();
  std::string error;
  const FullRun full = runFull(error);
  ASSERT_FALSE(full.out.empty()) << error;
  const std::vector<double> expected = expectedOutput(full, c.members);
  std::string pattern = testing::TempDir() + "quilMembershipTest.XXXXXX";
  ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
  const std::string scene = pattern + "/set.scene";
  {
    Rig rig;
    ASSERT_TRUE(rig.ready()) << rig.error;
    ASSERT_TRUE(rig.bind(target(), changedTarget(), deformed())) << rig.error;
    ASSERT_TRUE(rig.setModes(false, true));
    ASSERT_TRUE(rig.session.setMembership(rig.node, 0, c.members, rig.error)) << rig.error;
    ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
    ASSERT_TRUE(rig.session.saveScene(scene, error)) << error;
  }
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  std::vector<MObject> nodes;
  ASSERT_TRUE(session.loadScene(scene, nodes, error)) << error;
  std::filesystem::remove_all(pattern);
  ASSERT_EQ(1u, nodes.size());
  std::vector<int32_t> restored;
  ASSERT_TRUE(session.membership(nodes[0], 0, restored));
  EXPECT_EQ(c.members, restored);
  ASSERT_TRUE(session.connectMesh(nodes[0], "preMesh", target(), error)) << error;
  ASSERT_TRUE(session.connectMesh(nodes[0], "inMesh", changedTarget(), error)) << error;
  ASSERT_TRUE(session.setInputGeometry(nodes[0], 0, deformed(), error)) << error;
  transcript.clear();
  ASSERT_EQ(MStatus::kSuccess, session.evaluate(nodes[0], 0).statusCode());
  // Loaded, not searched: the six loading lines and nothing else.
  EXPECT_EQ(loadingLines(), transcript.texts(quilhost::HostEvent::Kind::Info));
  EXPECT_EQ(expected, session.outputPoints(nodes[0], 0));
}

INSTANTIATE_TEST_SUITE_P(QuilMorph, MembershipTest, testing::ValuesIn(kMembershipCases),
                         [](const testing::TestParamInfo<MembershipCase>& p) { return std::string(p.param.name); });

TEST(MembershipTest, FullSetAgainRebindsNothingAndMovesEveryPoint) {
  std::string error;
  const FullRun full = runFull(error);
  ASSERT_FALSE(full.out.empty()) << error;
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(target(), changedTarget(), deformed())) << rig.error;
  ASSERT_TRUE(rig.setModes(false, true));
  ASSERT_TRUE(rig.session.setMembership(rig.node, 0, {5, 1}, rig.error)) << rig.error;
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  rig.transcript.clear();
  // Points that join the set after the build have no binding of their own: they keep their positions.
  ASSERT_TRUE(rig.session.clearMembership(rig.node, 0));
  EXPECT_EQ((std::vector<std::string>{"hallo"}), rig.transcript.texts(quilhost::HostEvent::Kind::Stdout));
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  EXPECT_EQ(expectedOutput(full, {1, 5}), rig.session.outputPoints(rig.node, 0));
}

TEST(MembershipTest, SetOfVerticesTheGeometryLacksIsRefused) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(target(), changedTarget(), deformed())) << rig.error;
  EXPECT_FALSE(rig.session.setMembership(rig.node, 0, {0, kDeformedPoints}, rig.error));
  EXPECT_FALSE(rig.session.setMembership(rig.node, 0, {-1}, rig.error));
  EXPECT_FALSE(rig.session.setMembership(rig.node, 0, {3, 3}, rig.error));
  std::vector<int32_t> members;
  EXPECT_FALSE(rig.session.membership(rig.node, 0, members));
  EXPECT_TRUE(rig.transcript.texts(quilhost::HostEvent::Kind::Stdout).empty());
}

}  // namespace
}  // namespace nodetest
