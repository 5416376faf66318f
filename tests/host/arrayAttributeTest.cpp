// Array attributes by logical index, with gaps: the host's side (session),
// the plug's side (MPlug) and the node's side (array data handle and builder).
#include <gtest/gtest.h>
#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>
#include <quilhost/hostAccess.h>

#include <type_traits>
#include <vector>

#include "tests/host/probeFixture.h"

namespace {

// Copies the array's storage into a std::vector so that gtest can compare and print it.
std::vector<int> asVector(const MIntArray& list) { return std::vector<int>(quilhost::HostAccess::storage(list)); }

// Starts each test with elements at 0, 3 and 7. They are set out of order, so the ascending order
// the tests expect can't come from the order of insertion, and 40000 doesn't fit a signed 16-bit
// value.
class ArrayWithGapsTest : public ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    ASSERT_TRUE(session.setElement(node, "list", 7, 70.0));
    ASSERT_TRUE(session.setElement(node, "list", 0, 10.0));
    ASSERT_TRUE(session.setElement(node, "list", 3, 40000.0));
  }
};

TEST_F(ArrayWithGapsTest, SessionListsLogicalIndicesInOrder) {
  EXPECT_EQ((std::vector<uint32_t>{0, 3, 7}), session.elementIndices(node, "list"));
  std::vector<uint32_t> logical;
  std::vector<double> values;
  ASSERT_TRUE(session.getArray(node, "list", logical, values));
  EXPECT_EQ((std::vector<uint32_t>{0, 3, 7}), logical);
  EXPECT_EQ((std::vector<double>{10.0, 40000.0, 70.0}), values);
  double value = 0.0;
  // The session refuses to read a gap, whereas a plug reads the default there.
  EXPECT_FALSE(session.getElement(node, "list", 5, value));
}

TEST_F(ArrayWithGapsTest, PlugCountsElementsAndReadsByLogicalIndex) {
  MPlug plug(node, ProbeDeformer::list);
  MStatus status;
  EXPECT_TRUE(plug.isArray());
  EXPECT_EQ(3u, plug.numElements(&status));
  EXPECT_TRUE(status);
  MIntArray indices;
  // The count is returned and the logical indices are written to the array passed in.
  EXPECT_EQ(3u, plug.getExistingArrayAttributeIndices(indices, &status));
  EXPECT_TRUE(status);
  EXPECT_EQ((std::vector<int>{0, 3, 7}), asVector(indices));

  // The argument is the logical index 3, although that element is second in position.
  MPlug element = plug.elementByLogicalIndex(3, &status);
  ASSERT_TRUE(status);
  EXPECT_TRUE(element.isElement());
  EXPECT_EQ(3u, element.logicalIndex());
  EXPECT_EQ(MString("list[3]"), element.partialName());
  int value = 0;
  ASSERT_TRUE(element.getValue(value));
  EXPECT_EQ(40000, value);
}

TEST_F(ArrayWithGapsTest, PlugReadsTheDefaultInAGap) {
  MPlug gap = MPlug(node, ProbeDeformer::list).elementByLogicalIndex(5);
  // Starting from -1 shows that the 0 was written by getValue and not left over.
  int value = -1;
  EXPECT_TRUE(gap.getValue(value));
  EXPECT_EQ(0, value);
  // Reading the gap must not create an element, so the count stays 3.
  EXPECT_EQ(3u, MPlug(node, ProbeDeformer::list).numElements());
}

// Unlike a read, a write through the plug of a missing element creates it.
TEST_F(ArrayWithGapsTest, PlugWriteMakesTheElement) {
  MPlug element = MPlug(node, ProbeDeformer::list).elementByLogicalIndex(5);
  ASSERT_TRUE(element.setValue(55));
  EXPECT_EQ((std::vector<uint32_t>{0, 3, 5, 7}), session.elementIndices(node, "list"));
}

TEST_F(ArrayWithGapsTest, HandleJumpsByLogicalIndexAndByPosition) {
  MDataBlock data = block();
  MArrayDataHandle handle = data.inputArrayValue(ProbeDeformer::list);
  EXPECT_EQ(3u, handle.elementCount());

  // jumpToElement takes a logical index and fails in a gap instead of moving to a neighbour.
  EXPECT_TRUE(handle.jumpToElement(7));
  EXPECT_EQ(70, handle.inputValue().asInt());
  EXPECT_EQ(MStatus::kInvalidParameter, handle.jumpToElement(5).statusCode());

  // jumpToArrayElement takes a position: 1 is the second element, whose logical index is 3. One
  // next reaches 7, the last element, and position 3 is already one past the end.
  ASSERT_TRUE(handle.jumpToArrayElement(1));
  EXPECT_EQ(3u, handle.elementIndex());
  EXPECT_EQ(40000, handle.inputValue().asInt());
  ASSERT_TRUE(handle.next());
  EXPECT_EQ(7u, handle.elementIndex());
  EXPECT_FALSE(handle.next());
  EXPECT_FALSE(handle.jumpToArrayElement(3));
}

TEST_F(ArrayWithGapsTest, BuilderAddsAndOverwritesElements) {
  MDataBlock data = block();
  MArrayDataHandle handle = data.inputArrayValue(ProbeDeformer::list);
  MArrayDataBuilder builder = handle.builder();
  // Index 5 is new and index 3 exists, so the three elements become four and 40000 is replaced by
  // 33.
  builder.addElement(5).set(55);
  builder.addElement(3).set(33);
  ASSERT_TRUE(handle.set(builder));
  EXPECT_EQ(4u, handle.elementCount());

  std::vector<uint32_t> logical;
  std::vector<double> values;
  // Read through the session, to show that the change reached the node's stored values and not
  // just the handle.
  ASSERT_TRUE(session.getArray(node, "list", logical, values));
  EXPECT_EQ((std::vector<uint32_t>{0, 3, 5, 7}), logical);
  EXPECT_EQ((std::vector<double>{10.0, 33.0, 55.0, 70.0}), values);
}

TEST_F(ArrayWithGapsTest, BuilderNotSetBackChangesNothing) {
  MDataBlock data = block();
  MArrayDataHandle handle = data.inputArrayValue(ProbeDeformer::list);
  {
    MArrayDataBuilder builder = handle.builder();
    builder.addElement(5).set(55);
    builder.addElement(0).set(11);
    ASSERT_TRUE(builder.removeElement(7));
    // One element added and one removed leave 3, the same count as the handle's, so only the
    // indices and values compared below can show whether the edits leaked.
    EXPECT_EQ(3u, builder.elementCount());
  }
  // The builder has been destroyed by now, so this also covers that its end doesn't commit the
  // edits.
  EXPECT_EQ(3u, handle.elementCount());
  std::vector<uint32_t> logical;
  std::vector<double> values;
  ASSERT_TRUE(session.getArray(node, "list", logical, values));
  EXPECT_EQ((std::vector<uint32_t>{0, 3, 7}), logical);
  EXPECT_EQ((std::vector<double>{10.0, 40000.0, 70.0}), values);
}

TEST_F(ArrayWithGapsTest, BuilderRemovalTakesEffectWhenSetBack) {
  MDataBlock data = block();
  MArrayDataHandle handle = data.inputArrayValue(ProbeDeformer::list);
  MArrayDataBuilder builder = handle.builder();
  ASSERT_TRUE(builder.removeElement(3));
  // The builder sees its own pending removal, so a second one fails, as does removing an index
  // that was never there.
  EXPECT_FALSE(builder.removeElement(3));
  EXPECT_FALSE(builder.removeElement(5));
  EXPECT_EQ(2u, builder.elementCount());
  // addLast goes one past the highest index, 7 + 1 = 8, and doesn't fill the gap just made at 3.
  builder.addLast().set(88);
  ASSERT_TRUE(handle.set(builder));
  EXPECT_EQ((std::vector<uint32_t>{0, 7, 8}), session.elementIndices(node, "list"));
}

// As in the host, an array attribute made without setUsesArrayDataBuilder(true) gives no working builder.
TEST_F(ProbeTest, BuilderOfAnAttributeWithoutTheBuilderFlagFails) {
  MDataBlock data = block();
  MArrayDataHandle handle = data.outputArrayValue(ProbeDeformer::plain);
  MStatus status;
  MArrayDataBuilder builder = handle.builder(&status);
  EXPECT_EQ(MStatus::kFailure, status.statusCode());
  // The failed builder still accepts calls but reports failure, and setting it back creates no
  // element.
  builder.addElement(2, &status);
  EXPECT_FALSE(status);
  handle.set(builder);
  EXPECT_TRUE(session.elementIndices(node, "plain").empty());
}

// As in the host: a builder comes only from a handle, and setting it back takes it non-const.
TEST(ArrayDataBuilderTest, ComesOnlyFromAHandleAndIsSetBackNonConst) {
  // These are compile-time facts checked at run time, so a broken one shows as a failed test and
  // not as a failed build.
  EXPECT_FALSE(std::is_default_constructible_v<MArrayDataBuilder>);
  EXPECT_TRUE(std::is_copy_constructible_v<MArrayDataBuilder>);
  EXPECT_TRUE((std::is_invocable_v<decltype(&MArrayDataHandle::set), MArrayDataHandle&, MArrayDataBuilder&>));
  EXPECT_FALSE((std::is_invocable_v<decltype(&MArrayDataHandle::set), MArrayDataHandle&, const MArrayDataBuilder&>));
}

TEST_F(ProbeTest, ElementHandlesStayValidWhileTheirBuilderLives) {
  MDataBlock data = block();
  MArrayDataHandle handle = data.inputArrayValue(ProbeDeformer::list);
  MArrayDataBuilder builder = handle.builder();
  MDataHandle low = builder.addElement(0);
  // Later additions at ever higher indices must not move the first element.
  std::vector<MDataHandle> high;
  for (unsigned int i = 1; i <= 40; ++i) high.push_back(builder.addElement(i * 1000));
  // Values are written only after all 41 additions, so a handle whose element had moved would lose
  // its value or write it elsewhere.
  low.set(7);
  for (size_t k = 0; k < high.size(); ++k) high[k].set(static_cast<int>(k));
  EXPECT_EQ(7, builder.addElement(0).asInt());  // the same element, not a new one
  ASSERT_TRUE(handle.set(builder));
  double value = 0.0;
  ASSERT_TRUE(session.getElement(node, "list", 0, value));
  EXPECT_EQ(7.0, value);
  // Index 40000 belongs to the last handle, k = 39, which was set to 39.
  ASSERT_TRUE(session.getElement(node, "list", 40000, value));
  EXPECT_EQ(39.0, value);
  EXPECT_EQ(41u, handle.elementCount());
}

TEST_F(ProbeTest, CopiedBuilderKeepsItsOwnJournal) {
  MDataBlock data = block();
  MArrayDataHandle handle = data.inputArrayValue(ProbeDeformer::list);
  MArrayDataBuilder first = handle.builder();
  first.addElement(2).set(20);
  // The copy takes along the pending element 2; what is added afterwards belongs to one builder
  // only. Setting first therefore gives {2}, and setting second gives {2, 4}.
  MArrayDataBuilder second = first;
  second.addElement(4).set(40);
  ASSERT_TRUE(handle.set(first));
  EXPECT_EQ((std::vector<uint32_t>{2}), session.elementIndices(node, "list"));
  ASSERT_TRUE(handle.set(second));
  EXPECT_EQ((std::vector<uint32_t>{2, 4}), session.elementIndices(node, "list"));
}

// Removal doesn't renumber: the element at 7 keeps its logical index, and removing 3 again fails.
TEST_F(ArrayWithGapsTest, RemovedElementLeavesAGap) {
  ASSERT_TRUE(session.removeElement(node, "list", 3));
  EXPECT_FALSE(session.removeElement(node, "list", 3));
  EXPECT_EQ((std::vector<uint32_t>{0, 7}), session.elementIndices(node, "list"));
  EXPECT_EQ(2u, MPlug(node, ProbeDeformer::list).numElements());
}

TEST_F(ArrayWithGapsTest, SetArrayReplacesEveryElement) {
  // Indices and values are paired by position and may be unsorted: 4 gets 8.0 and 1 gets 2.0, read
  // back in index order.
  ASSERT_TRUE(session.setArray(node, "list", {4, 1}, {8.0, 2.0}));
  std::vector<uint32_t> logical;
  std::vector<double> values;
  ASSERT_TRUE(session.getArray(node, "list", logical, values));
  EXPECT_EQ((std::vector<uint32_t>{1, 4}), logical);
  EXPECT_EQ((std::vector<double>{2.0, 8.0}), values);
  // Lists of different lengths are refused before anything is replaced, so the earlier elements
  // remain.
  EXPECT_FALSE(session.setArray(node, "list", {1, 2}, {1.0}));
  EXPECT_EQ((std::vector<uint32_t>{1, 4}), session.elementIndices(node, "list"));
  // An index given twice is one element, holding the later value.
  ASSERT_TRUE(session.setArray(node, "list", {5, 2, 5}, {1.0, 4.0, 3.0}));
  ASSERT_TRUE(session.getArray(node, "list", logical, values));
  EXPECT_EQ((std::vector<uint32_t>{2, 5}), logical);
  EXPECT_EQ((std::vector<double>{4.0, 3.0}), values);
  EXPECT_EQ(2u, MPlug(node, ProbeDeformer::list).numElements());
}

TEST_F(ProbeTest, PlugOnAPlainAttributeHasNoElements) {
  MPlug plug(node, ProbeDeformer::ratio);
  MStatus status;
  EXPECT_FALSE(plug.isArray());
  EXPECT_EQ(0u, plug.numElements(&status));
  // The status is what tells a plain attribute from an empty array, since both count 0 elements.
  EXPECT_EQ(MStatus::kInvalidParameter, status.statusCode());
  float value = 0.0f;
  ASSERT_TRUE(plug.getValue(value));
  EXPECT_EQ(0.25f, value);
}

}  // namespace
