// The evaluation sequence around the blend: the envelope test, the connection
// test, and what a call after a first build does and does not do again.
#include <gtest/gtest.h>

#include <functional>

#include "tests/node/expectedBlend.h"
#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

// One column per stored attribute, in the order of kStoredAttributes, to be compared whole with
// storedForm or an earlier reading.
std::vector<std::vector<double>> storedColumns(const Rig& rig) {
  std::vector<std::vector<double>> columns;
  for (const char* attribute : kStoredAttributes) columns.push_back(rig.storedValues(attribute));
  return columns;
}

/// A rig whose node has been bound and built once in interpolated relative mode.
class BuiltNodeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.ready()) << rig.error;
    ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
    // The first evaluation searches and stores the correspondence. The tests that follow depend on
    // its having succeeded, hence the fatal checks.
    ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
    built = rig.session.outputPoints(rig.node, 0);
    ASSERT_EQ(storedForm(kKnownBindings), storedColumns(rig));
    // The first build leaves lines of its own. Without this the tests could not take an empty
    // transcript as a sign that nothing was searched or loaded.
    rig.transcript.clear();
  }

  Rig rig;
  std::vector<double> built;
};

TEST_F(BuiltNodeTest, FirstBuildFollowsTheKnownCorrespondence) {
  // No weights and an envelope of 1 stand for the node as bound, with nothing painted and no
  // setting changed.
  EXPECT_EQ(blendedAll({false, false}, 1.0f, {}, kDeformedPoints, kKnownBindings, kInSquare, kPreSquare), built);
}

TEST_F(BuiltNodeTest, SecondEvaluationRepeatsWithoutSearchOrProgress) {
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  // The output is computed again, but in silence: a search would show its progress and a load its
  // messages.
  EXPECT_TRUE(rig.transcript.lines().empty());
  EXPECT_EQ(built, rig.session.outputPoints(rig.node, 0));
  EXPECT_EQ(storedForm(kKnownBindings), storedColumns(rig));
}

struct EnvelopeCase {
  const char* name;
  float envelope;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

// Negative zero has another bit pattern but compares equal to zero, so the node has to test the
// envelope by value.
const EnvelopeCase kZeroEnvelopes[] = {{"Zero", 0.0f}, {"NegativeZero", -0.0f}};

class ZeroEnvelopeTest : public BuiltNodeTest, public testing::WithParamInterface<EnvelopeCase> {};

TEST_P(ZeroEnvelopeTest, DoesNothingEvenWithPreMeshDisconnected) {
  // With the envelope at one this cut makes the call fail, as ConnectionCheckTest shows. Success
  // here therefore means that the envelope is tested before the connections.
  ASSERT_TRUE(rig.session.disconnect(rig.node, "preMesh"));
  ASSERT_TRUE(rig.session.setNumber(rig.node, "envelope", static_cast<double>(GetParam().envelope)));
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_TRUE(rig.transcript.lines().empty());
  EXPECT_EQ(kDeformedPoints, rig.session.outputPoints(rig.node, 0));

  // The lists were left as they were: reconnected, nothing is loaded again.
  ASSERT_TRUE(rig.session.connectMesh(rig.node, "preMesh", preSquare(), rig.error)) << rig.error;
  ASSERT_TRUE(rig.session.setNumber(rig.node, "envelope", 1.0));
  // Had the connection test run in the call before, it would have emptied the lists and this call
  // would report loading.
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_TRUE(rig.transcript.lines().empty());
  EXPECT_EQ(built, rig.session.outputPoints(rig.node, 0));
}

INSTANTIATE_TEST_SUITE_P(BuiltNode, ZeroEnvelopeTest, testing::ValuesIn(kZeroEnvelopes),
                         [](const testing::TestParamInfo<EnvelopeCase>& p) { return std::string(p.param.name); });

TEST(ZeroEnvelopeTest, NewNodeBuildsNothing) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  ASSERT_TRUE(rig.session.setNumber(rig.node, "envelope", 0.0));
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_TRUE(rig.transcript.lines().empty());
  // No elements at all may exist, not even empty columns, so that a later call still finds a node
  // that was not built.
  for (const char* attribute : kStoredAttributes) EXPECT_TRUE(rig.storedIndices(attribute).empty()) << attribute;
}

// `cut` makes the connection test fail and `restore` undoes it. `restore` returns whether that
// worked, and the reason for a failure is left in the rig's `error`.
struct CutCase {
  const char* name;
  std::function<void(Rig&)> cut;
  std::function<bool(Rig&)> restore;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

const CutCase kCutCases[] = {
    {"PreMeshDisconnected", [](Rig& r) { r.session.disconnect(r.node, "preMesh"); },
     [](Rig& r) { return r.session.connectMesh(r.node, "preMesh", preSquare(), r.error); }},
    {"InMeshDisconnected", [](Rig& r) { r.session.disconnect(r.node, "inMesh"); },
     [](Rig& r) { return r.session.connectMesh(r.node, "inMesh", inSquare(), r.error); }},
    {"InMeshQueryFails", [](Rig& r) { r.session.failCall(quilhost::HostCall::IsConnected, "inMesh"); },
     [](Rig& r) {
       // In the two query cases the mesh stays connected and it is the host's answer that fails.
       // Clearing the failure is enough, and there is nothing that could go wrong.
       r.session.clearFailures();
       return true;
     }},
    {"PreMeshQueryFails", [](Rig& r) { r.session.failCall(quilhost::HostCall::IsConnected, "preMesh"); },
     [](Rig& r) {
       r.session.clearFailures();
       return true;
     }},
};

class ConnectionCheckTest : public BuiltNodeTest, public testing::WithParamInterface<CutCase> {};

// Three calls follow the lists through a failure: the first finds them full and empties them, the
// second loads and empties them again, the third loads and keeps them. The stored attributes must
// stay the same throughout, since the lists are refilled from them.
TEST_P(ConnectionCheckTest, FailsWithoutMovingAndReloadsAfterwards) {
  const CutCase& c = GetParam();
  // Taken before the cut, as the reference for the three comparisons below.
  const auto stored = storedColumns(rig);
  c.cut(rig);

  // The lists were full: nothing to load, then the connection test empties them.
  EXPECT_EQ(MStatus::kFailure, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_TRUE(rig.transcript.lines().empty());
  EXPECT_EQ(kDeformedPoints, rig.session.outputPoints(rig.node, 0));
  EXPECT_EQ(stored, storedColumns(rig));

  // Emptied lists are loaded again on every call, connected or not.
  rig.transcript.clear();
  EXPECT_EQ(MStatus::kFailure, rig.session.evaluate(rig.node, 0).statusCode());
  // Loading comes before the connection test, so its messages appear although the call fails.
  EXPECT_EQ(loadingLines(), rig.transcript.texts(quilhost::HostEvent::Kind::Info));
  EXPECT_EQ(kDeformedPoints, rig.session.outputPoints(rig.node, 0));
  EXPECT_EQ(stored, storedColumns(rig));

  ASSERT_TRUE(c.restore(rig)) << rig.error;
  rig.transcript.clear();
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_EQ(loadingLines(), rig.infos());
  // Loading messages without progress show that the correspondence came from the stored attributes
  // and not from a new search.
  EXPECT_TRUE(rig.progress().empty());
  EXPECT_EQ(built, rig.session.outputPoints(rig.node, 0));
  EXPECT_EQ(stored, storedColumns(rig));
}

INSTANTIATE_TEST_SUITE_P(BuiltNode, ConnectionCheckTest, testing::ValuesIn(kCutCases),
                         [](const testing::TestParamInfo<CutCase>& p) { return std::string(p.param.name); });

struct SwitchCase {
  const char* name;
  Mode mode;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

// The built node starts in interpolated relative mode, so these are the other three.
const SwitchCase kSwitchCases[] = {
    {"ToInterpolatedAbsolute", {false, true}},
    {"ToSameTopoRelative", {true, false}},
    {"ToSameTopoAbsolute", {true, true}},
};

class ModeSwitchTest : public BuiltNodeTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(ModeSwitchTest, NextCallUsesTheNewFormulaWithoutASearch) {
  const Mode mode = GetParam().mode;
  // An envelope other than one keeps the relative and absolute formulas from being confused with a
  // plain move to the target.
  ASSERT_TRUE(rig.setModes(mode.sameTopo, mode.absolute, 0.75f));
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  // The correspondence does not depend on the mode, so the one from the first build serves after a
  // switch.
  EXPECT_TRUE(rig.transcript.lines().empty());
  EXPECT_EQ(blendedAll(mode, 0.75f, {}, kDeformedPoints, kKnownBindings, kInSquare, kPreSquare),
            rig.session.outputPoints(rig.node, 0));
}

INSTANTIATE_TEST_SUITE_P(BuiltNode, ModeSwitchTest, testing::ValuesIn(kSwitchCases),
                         [](const testing::TestParamInfo<SwitchCase>& p) { return std::string(p.param.name); });

TEST_F(BuiltNodeTest, ChangedTargetTakesEffectWithoutASearch) {
  // The target moves by 2.5 along z with its UVs unchanged. The expected blend uses the raised
  // positions with the old binding, so positions must be read on each call, not kept from the
  // build.
  const quil::Mesh raised = testmesh::moved(inSquare(), 0.0, 0.0, 2.5);
  ASSERT_TRUE(rig.session.connectMesh(rig.node, "inMesh", raised, rig.error)) << rig.error;
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_TRUE(rig.transcript.lines().empty());
  EXPECT_EQ(blendedAll({false, false}, 1.0f, {}, kDeformedPoints, kKnownBindings, raised.positions, kPreSquare),
            rig.session.outputPoints(rig.node, 0));
}

TEST(TwoGeometriesTest, SecondGeometryIsBlendedWithTheFirstsCorrespondence) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  // Its own UVs would bind it differently: the first point to the upper triangle.
  const std::vector<double> secondPoints = {-0.2, 0.4, 1.0, 0.6, 0.15, 0.35, 0.9, 0.8, -0.7};
  ASSERT_TRUE(rig.session.setInputGeometry(rig.node, 1, cloud({0.75f, 0.25f, 0.4f}, {0.75f, 0.25f, 0.4f}, secondPoints),
                                           rig.error))
      << rig.error;
  ASSERT_TRUE(rig.setModes(false, true, 0.8f));
  // Painted for geometry 1 only; geometry 0 is expected below with no weights.
  ASSERT_TRUE(rig.session.paintWeights(rig.node, 1, {0.5f, 1.0f, 0.25f}));

  // Geometry 0 has to be evaluated first, because its call makes the correspondence that the
  // second one is expected to share.
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  rig.transcript.clear();
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 1).statusCode());
  EXPECT_TRUE(rig.transcript.lines().empty());
  EXPECT_EQ(blendedAll({false, true}, 0.8f, {0.5f, 1.0f, 0.25f}, secondPoints, kKnownBindings, kInSquare, kPreSquare),
            rig.session.outputPoints(rig.node, 1));
  EXPECT_EQ(blendedAll({false, true}, 0.8f, {}, kDeformedPoints, kKnownBindings, kInSquare, kPreSquare),
            rig.session.outputPoints(rig.node, 0));
  // The second geometry must not have added to the stored lists or replaced them.
  EXPECT_EQ(storedForm(kKnownBindings), storedColumns(rig));
}

TEST(FirstBuildTest, RunsWhateverSameTopoSays) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  // The same-topology formula does not need the correspondence, yet the search is expected to run
  // and to be stored, so that a later switch to an interpolated mode finds it.
  ASSERT_TRUE(rig.setModes(true, true, 0.5f));
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_EQ(shownProgress(1), rig.progress());
  EXPECT_EQ(storedForm(kKnownBindings), storedColumns(rig));
  EXPECT_EQ(blendedAll({true, true}, 0.5f, {}, kDeformedPoints, kKnownBindings, kInSquare, kPreSquare),
            rig.session.outputPoints(rig.node, 0));
}

}  // namespace
}  // namespace nodetest
