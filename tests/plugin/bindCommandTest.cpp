// quilMorphBind through the host: binding by a method, the summary query, the node blending the new
// binding from its next evaluation on, undo and redo.
#include <gtest/gtest.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MString.h>

#include "tests/plugin/bindCommandFixture.h"

namespace {

// Runs quilMorphBind on a node and follows the binding from the stored arrays into the node's next
// evaluation. The node keeps a loaded binding in memory, so the tests clear the transcript before
// evaluating and look for the six loading lines: present, the arrays were read again; absent, the
// copy in memory served. Comparing the arrays before and after shows whether the node searched for
// a binding of its own. Undo, redo, envelope and membership are checked by the same means.
TEST_F(BindCommandTest, BindWritesEveryPointAndGivesTheSummary) {
  MString result;
  // Display is off and undo on, so the info line checked below is printed by the command and is
  // not the host's echo of the result.
  ASSERT_TRUE(MGlobal::executeCommand("quilMorphBind -method faces quilMorph1", result, false, true))
      << testing::PrintToString(errors());
  EXPECT_EQ(0u, std::string(result.asChar()).rfind("quilmorph: binding by faces, 25 points", 0)) << result.asChar();
  EXPECT_EQ(std::vector<std::string>{result.asChar()}, infos());
  // In order: 25 points, 25 bound, none unbound, none bound to a single vertex.
  EXPECT_EQ((std::vector<int>{25, 25, 0, 0}), summary());
  EXPECT_EQ(1u, session.undoableCount());
}

TEST_F(BindCommandTest, TheNextEvaluationBlendsTheNewBindingAndLoadsItOnce) {
  ASSERT_TRUE(run("quilMorphBind -m surface quilMorph1")) << testing::PrintToString(errors());
  const auto stored = arrays(node);
  transcript.clear();
  const std::vector<double> out = evaluated(node);
  EXPECT_EQ(kLoadingLines, infos());
  // 25 points with three coordinates each; z stands at indices 2, 5, 8 and so on, which the loop
  // below walks.
  ASSERT_EQ(75u, out.size());
  // TARGET is PRE one unit up: in relative mode every point follows.
  for (size_t i = 2; i < out.size(); i += 3) EXPECT_NEAR(1.0, out[i], 1e-6) << i / 3;
  transcript.clear();
  evaluated(node);
  EXPECT_TRUE(infos().empty()) << "loaded once";
  EXPECT_EQ(stored, arrays(node)) << "no search ran";
}

TEST_F(BindCommandTest, ANodesOwnBindingIsReplacedByTheCommandsFromTheNextEvaluation) {
  evaluated(node);  // the node's own first build
  const auto own = arrays(node);
  // Without a binding of the node's own, the comparison with the command's would prove nothing.
  ASSERT_FALSE(own[0].empty());
  ASSERT_TRUE(run("quilMorphBind -method faces quilMorph1")) << testing::PrintToString(errors());
  const auto bound = arrays(node);
  // The two methods have to give different arrays here, otherwise the replacement could not be
  // observed.
  EXPECT_NE(own, bound);
  transcript.clear();
  const std::vector<double> out = evaluated(node);
  EXPECT_EQ(kLoadingLines, infos());
  EXPECT_EQ(bound, arrays(node));
  for (size_t i = 2; i < out.size(); i += 3) EXPECT_NEAR(1.0, out[i], 1e-6) << i / 3;
}

TEST_F(BindCommandTest, UndoRestoresTheArraysAndWhatTheNodeReadsRedoWritesThemAgain) {
  evaluated(node);
  const auto own = arrays(node);
  // Reads the points of the evaluation above without starting another.
  const std::vector<double> ownOut = session.outputPoints(node, 0);
  ASSERT_TRUE(run("quilMorphBind -method faces quilMorph1"));
  const auto bound = arrays(node);
  // Puts the command's binding into the node's memory, so that undo has to make the node read its
  // arrays again and not merely restore them.
  evaluated(node);
  ASSERT_TRUE(session.undo());
  EXPECT_EQ(own, arrays(node));
  transcript.clear();
  EXPECT_EQ(ownOut, evaluated(node)) << "the node reads its own binding again";
  EXPECT_EQ(kLoadingLines, infos());
  ASSERT_TRUE(session.redo());
  EXPECT_EQ(bound, arrays(node));
  transcript.clear();
  evaluated(node);
  EXPECT_EQ(kLoadingLines, infos());
  EXPECT_EQ(bound, arrays(node));
}

TEST_F(BindCommandTest, RebindingByTheNodesMethodEmptiesTheArraysSoTheNodeSearches) {
  ASSERT_TRUE(run("quilMorphBind -method faces quilMorph1"));
  evaluated(node);
  ASSERT_TRUE(run("quilMorphBind -method node quilMorph1")) << testing::PrintToString(errors());
  for (const auto& a : arrays(node)) EXPECT_TRUE(a.empty());
  // Empty arrays make the node search and store the result, which fills them again.
  evaluated(node);
  EXPECT_EQ(25u, arrays(node)[0].size()) << "the node's first build stored its own";
  // Takes back the -method node call; the evaluation in between added no undo step of its own.
  ASSERT_TRUE(session.undo());
  EXPECT_EQ(25, summary()[1]);
}

TEST_F(BindCommandTest, QueryTellsWhatTheArraysHoldAndIsNotUndoable) {
  // Nothing stored yet: every point of the input is unbound.
  EXPECT_EQ((std::vector<int>{25, 0, 25, 0}), summary());
  ASSERT_TRUE(run("quilMorphBind -method faces -maxDistance 0.01 quilMorph1"));
  transcript.clear();
  const std::vector<int> s = summary();
  ASSERT_EQ(4u, s.size());
  EXPECT_EQ(25, s[0]);
  EXPECT_EQ(25, s[1] + s[2]);
  // The distance to PRE is 0 for every point, so even a limit of 0.01 leaves none out.
  EXPECT_EQ(25, s[1]) << "BASE lies in PRE's plane";
  EXPECT_EQ(1u, session.undoableCount());
  // The bind's line was cleared, so this one is the query's.
  EXPECT_EQ(1u, infos().size());
}

struct EnvelopeCase {
  const char* name;
  // True when another node's envelope supplies the value through a connection, false when it is
  // set on the node itself.
  bool driven;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

class BindEnvelopeTest : public BindCommandTest, public testing::WithParamInterface<EnvelopeCase> {};

TEST_P(BindEnvelopeTest, AnEnvelopeOfZeroIsLiftedForTheStepAndRestored) {
  // With a binding already in memory, a bind that only rewrote the arrays would leave the node
  // blending the old one.
  evaluated(node);  // the node's own binding in memory
  if (GetParam().driven) {
    MObject driver = session.createNode("quilMorph", error);
    ASSERT_FALSE(driver.isNull()) << error;
    session.setNumber(driver, "envelope", 0.0);
    ASSERT_TRUE(session.connectAttr("quilMorph2.envelope", "quilMorph1.envelope", error)) << error;
  } else {
    session.setNumber(node, "envelope", 0.0);
  }
  ASSERT_TRUE(run("quilMorphBind -method faces quilMorph1")) << testing::PrintToString(errors());
  // Starts at a value the envelope never has here, so a failed read cannot pass for the expected
  // 0.
  double envelope = -1.0;
  session.getNumber(node, "envelope", envelope);
  EXPECT_EQ(0.0, envelope);
  // The command must leave a driven envelope connected and a plain one unconnected.
  EXPECT_EQ(GetParam().driven, MFnDependencyNode(node).findPlug("envelope", true).isConnected());
  // Raises the envelope at its source. The driver was created last and so ends the session's list
  // of nodes.
  session.setNumber(GetParam().driven ? session.nodes().back() : node, "envelope", 1.0);
  transcript.clear();
  evaluated(node);
  EXPECT_EQ(kLoadingLines, infos()) << "the lists were emptied in the lifted step";
}

const EnvelopeCase kEnvelopes[] = {{"Set", false}, {"Driven", true}};
INSTANTIATE_TEST_SUITE_P(Envelopes, BindEnvelopeTest, testing::ValuesIn(kEnvelopes),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BindCommandTest, OnlyMembersAreBound) {
  ASSERT_TRUE(session.setMembership(node, 0, {0, 3, 7}, error)) << error;
  ASSERT_TRUE(run("quilMorphBind -method faces quilMorph1")) << testing::PrintToString(errors());
  const std::vector<int> s = summary();
  EXPECT_EQ(3, s[1]);
  // The 25 - 3 = 22 points outside the deformer's membership count as unbound.
  EXPECT_EQ(22, s[2]);
}

}  // namespace
