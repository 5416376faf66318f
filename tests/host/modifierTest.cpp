// The modifier as a command drives it: many element changes of one array in a row, mixed with other
// changes, applied in order, stopping at the first that fails, and taken back exactly.
#include <gtest/gtest.h>
#include <maya/MDGModifier.h>
#include <maya/MPlug.h>

#include <vector>

#include "tests/host/probeFixture.h"

namespace {

// Works with two probe nodes: the changes under test go to node, and other supplies the far end of
// a connection.
class ModifierTest : public ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    other = session.createNode(ProbeDeformer::kTypeName, error);
    ASSERT_FALSE(other.isNull()) << error;
  }

  // Asking for an element's plug does not create the element. The tests rely on this when they
  // queue changes for indices that are not there yet and then list the existing ones.
  MPlug element(const MObject& of, const MObject& attribute, unsigned int i) {
    return MPlug(of, attribute).elementByLogicalIndex(i);
  }
  MPlug list(unsigned int i) { return element(node, ProbeDeformer::list, i); }
  std::vector<uint32_t> listIndices() { return session.elementIndices(node, "list"); }
  // Uses a modifier of its own, so undoing the test's modifier leaves this connection in place. An
  // ASSERT that fails here ends only this helper, not the test that called it.
  void connect(const MPlug& source, const MPlug& dest) {
    MDGModifier m;
    ASSERT_TRUE(m.connect(source, dest));
    ASSERT_TRUE(m.doIt());
  }

  MObject other;
};

TEST_F(ModifierTest, WritesStopAtAConnectedDestinationAndUndoRestoresWhatWasBefore) {
  ASSERT_TRUE(session.setElement(node, "list", 0, 5));
  ASSERT_TRUE(session.setElement(other, "list", 9, 42));
  // Connecting creates element 2 on the destination side, which is why it is still listed after
  // the undo.
  connect(element(other, ProbeDeformer::list, 9), list(2));
  MDGModifier m;
  // Queuing a write to the connected element 2 succeeds. The refusal comes only when doIt reaches
  // it.
  for (unsigned int i = 0; i < 5; ++i) ASSERT_TRUE(m.newPlugValueInt(list(i), static_cast<int>(10 + i)));
  EXPECT_EQ(MStatus::kFailure, m.doIt().statusCode());
  // Those before the destination are written, the destination keeps its source's value, the rest wait.
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), listIndices());
  EXPECT_EQ(10, list(0).asInt());
  EXPECT_EQ(11, list(1).asInt());
  EXPECT_EQ(42, list(2).asInt());
  // A doIt that failed halfway can still be undone: element 0 goes back from 10 to 5, and element
  // 1, which did not exist before, disappears.
  ASSERT_TRUE(m.undoIt());
  EXPECT_EQ((std::vector<uint32_t>{0, 2}), listIndices());
  EXPECT_EQ(5, list(0).asInt());
  EXPECT_TRUE(list(2).isDestination());
}

TEST_F(ModifierTest, ElementsRemovedAndWrittenAgainInOneModifier) {
  ASSERT_TRUE(session.setArray(node, "list", {0, 1, 2}, {1, 2, 3}));
  MDGModifier m;
  // The removals are queued before the writes to the same indices, so the values go 1, 2, 3, then
  // nothing, then 7, 8, 9. Merging the two runs or swapping them would give another result.
  for (unsigned int i = 0; i < 3; ++i) ASSERT_TRUE(m.removeMultiInstance(list(i), true));
  for (unsigned int i = 0; i < 3; ++i) ASSERT_TRUE(m.newPlugValueInt(list(i), static_cast<int>(7 + i)));
  // The second round does the same modifier again after an undo, so the undo must leave it ready
  // to be redone.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(m.doIt());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), listIndices());
    EXPECT_EQ(9, list(2).asInt());
    ASSERT_TRUE(m.undoIt());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), listIndices());
    EXPECT_EQ(3, list(2).asInt());
  }
}

// Element 0 is written with 1, removed, then written with 2; element 4 is written and later
// removed. The write to whole falls between them, so a run of list changes must not be gathered
// across it. Only element 0 with value 2 is left.
TEST_F(ModifierTest, ElementChangesAndOtherChangesKeepTheirOrder) {
  MDGModifier m;
  ASSERT_TRUE(m.newPlugValueInt(list(0), 1));
  ASSERT_TRUE(m.newPlugValueInt(list(4), 4));
  ASSERT_TRUE(m.removeMultiInstance(list(0), true));
  ASSERT_TRUE(m.newPlugValueInt(MPlug(node, ProbeDeformer::whole), 3));
  ASSERT_TRUE(m.newPlugValueInt(list(0), 2));
  ASSERT_TRUE(m.removeMultiInstance(list(4), true));
  ASSERT_TRUE(m.doIt());
  EXPECT_EQ((std::vector<uint32_t>{0}), listIndices());
  EXPECT_EQ(2, list(0).asInt());
  EXPECT_EQ(3, MPlug(node, ProbeDeformer::whole).asInt());
  ASSERT_TRUE(m.undoIt());
  EXPECT_TRUE(listIndices().empty());
  // 7 is the default of whole, the value it had before the modifier.
  EXPECT_EQ(7, MPlug(node, ProbeDeformer::whole).asInt());
}

TEST_F(ModifierTest, ChangesQueuedAfterADoItJoinInTheNextOne) {
  MDGModifier m;
  ASSERT_TRUE(m.newPlugValueInt(list(0), 1));
  ASSERT_TRUE(m.doIt());
  // This change bypasses the modifier. If the second doIt repeated the first write, the 6 would
  // turn back into 1.
  ASSERT_TRUE(session.setElement(node, "list", 0, 6));
  ASSERT_TRUE(m.newPlugValueInt(list(1), 2));
  ASSERT_TRUE(m.doIt());
  // The first write is not done again.
  EXPECT_EQ(6, list(0).asInt());
  EXPECT_EQ(2, list(1).asInt());
  // One undo takes back both doIts. Element 0 goes too, although it was changed from outside in
  // between, because it did not exist before the first write.
  ASSERT_TRUE(m.undoIt());
  EXPECT_TRUE(listIndices().empty());
}

TEST_F(ModifierTest, AnElementWrittenTwiceIsTakenBackToBeforeTheFirstWrite) {
  ASSERT_TRUE(session.setElement(node, "list", 1, 5));
  MDGModifier m;
  // The writes alternate between the elements: 0 and 1 get 1, then 0 and 1 get 2. For element 1
  // the undo must return to 5, not to the 1 in between.
  for (int v : {1, 2}) {
    ASSERT_TRUE(m.newPlugValueInt(list(0), v));
    ASSERT_TRUE(m.newPlugValueInt(list(1), v));
  }
  ASSERT_TRUE(m.doIt());
  EXPECT_EQ(2, list(0).asInt());
  EXPECT_EQ(2, list(1).asInt());
  ASSERT_TRUE(m.undoIt());
  EXPECT_EQ((std::vector<uint32_t>{1}), listIndices());
  EXPECT_EQ(5, list(1).asInt());
}

TEST_F(ModifierTest, ElementsInAnyOrderAndWithGaps) {
  // The indices are neither ascending nor contiguous, and 4 already exists, so new and existing
  // elements are mixed in one run of writes.
  const std::vector<unsigned int> order = {9, 3, 4, 5, 0, 6, 2};
  ASSERT_TRUE(session.setElement(node, "list", 4, 1));
  MDGModifier m;
  for (unsigned int i : order) ASSERT_TRUE(m.newPlugValueInt(list(i), static_cast<int>(100 + i)));
  // The two elements have no connections, so removing them works without permission to break any.
  for (unsigned int i : {4u, 9u}) ASSERT_TRUE(m.removeMultiInstance(list(i), false));
  ASSERT_TRUE(m.doIt());
  EXPECT_EQ((std::vector<uint32_t>{0, 2, 3, 5, 6}), listIndices());
  for (unsigned int i : listIndices()) EXPECT_EQ(static_cast<int>(100 + i), list(i).asInt()) << i;
  ASSERT_TRUE(m.undoIt());
  EXPECT_EQ((std::vector<uint32_t>{4}), listIndices());
  // Element 4 was written with 104 and then removed. The undo must give back the 1 from before
  // both steps.
  EXPECT_EQ(1, list(4).asInt());
}

TEST_F(ModifierTest, IntegersBeyondSinglePrecisionStayExact) {
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it would come back as
  // 16777216. Likewise 16777219 would become 16777220. Values must therefore stay integers both
  // when written and when saved for the undo.
  ASSERT_TRUE(session.setElement(node, "list", 0, 16777217));
  MDGModifier m;
  ASSERT_TRUE(m.removeMultiInstance(list(0), true));
  ASSERT_TRUE(m.newPlugValueInt(list(1), 3));
  ASSERT_TRUE(m.newPlugValueInt(list(2), 16777219));
  ASSERT_TRUE(m.doIt());
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), listIndices());
  EXPECT_EQ(3, list(1).asInt());
  EXPECT_EQ(16777219, list(2).asInt());
  ASSERT_TRUE(m.undoIt());
  EXPECT_EQ((std::vector<uint32_t>{0}), listIndices());
  EXPECT_EQ(16777217, list(0).asInt());
}

// One setting of the break-connections argument, with the status and the remaining elements it
// should lead to.
struct RemovalCase {
  const char* name;
  bool breakConnections;
  MStatus::MStatusCode status;
  std::vector<uint32_t> left;  // the elements left after doIt
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

// With connections kept, element 0 is removed, the connected element 1 is refused and element 2 is
// not reached, which leaves 1 and 2. With connections broken, all three go.
const RemovalCase kRemovals[] = {
    {"ConnectionsKept", false, MStatus::kFailure, {1, 2}},
    {"ConnectionsBroken", true, MStatus::kSuccess, {}},
};

class ModifierRemovalTest : public ModifierTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(ModifierRemovalTest, ConnectedElementInTheMiddleOfARemoval) {
  const RemovalCase& c = GetParam();
  ASSERT_TRUE(session.setArray(node, "list", {0, 1, 2}, {1, 2, 3}));
  connect(list(1), element(other, ProbeDeformer::list, 5));
  MDGModifier m;
  for (unsigned int i = 0; i < 3; ++i) ASSERT_TRUE(m.removeMultiInstance(list(i), c.breakConnections));
  EXPECT_EQ(c.status, m.doIt().statusCode());
  EXPECT_EQ(c.left, listIndices());
  // The connection survives exactly when the removal was not allowed to break it.
  EXPECT_EQ(!c.breakConnections, list(1).isSource());
  ASSERT_TRUE(m.undoIt());
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), listIndices());
  EXPECT_EQ(1, list(0).asInt());
  EXPECT_EQ(2, list(1).asInt());
  EXPECT_TRUE(list(1).isSource());
  // The other node reads 2 through the connection, so the undo has brought back the link as well
  // as the element.
  EXPECT_EQ(2, element(other, ProbeDeformer::list, 5).asInt());
}

INSTANTIATE_TEST_SUITE_P(Connections, ModifierRemovalTest, testing::ValuesIn(kRemovals), CaseName());

TEST_F(ModifierTest, RemovingAMissingElementStopsThereWithTheEarlierOnesRemoved) {
  // Element 1 is missing. Element 0 is removed, the removal of 1 fails, and element 2 is left
  // untouched.
  ASSERT_TRUE(session.setArray(node, "list", {0, 2}, {1, 3}));
  MDGModifier m;
  for (unsigned int i = 0; i < 3; ++i) ASSERT_TRUE(m.removeMultiInstance(list(i), true));
  EXPECT_EQ(MStatus::kInvalidParameter, m.doIt().statusCode());
  EXPECT_EQ((std::vector<uint32_t>{2}), listIndices());
  ASSERT_TRUE(m.undoIt());
  EXPECT_EQ((std::vector<uint32_t>{0, 2}), listIndices());
}

TEST_F(ModifierTest, WrittenElementsMarkTheirArrayDirty) {
  ASSERT_FALSE(session.isDirty(node, "plain"));
  MDGModifier m;
  // This array does not use the array data builder, unlike list, which the other tests write to.
  // Writing its elements must work and mark it dirty all the same.
  for (unsigned int i = 0; i < 3; ++i) ASSERT_TRUE(m.newPlugValueInt(element(node, ProbeDeformer::plain, i), 1));
  ASSERT_TRUE(m.doIt());
  EXPECT_TRUE(session.isDirty(node, "plain"));
  EXPECT_FALSE(session.isDirty(node, "list"));
}

}  // namespace
