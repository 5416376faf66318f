// The virtual table as the host's SDK lays it out at each level: a module built
// against these headers must find each operation in the host's slot. Under the
// Itanium ABI the first word of a pointer to a virtual member is 1 plus the
// member's byte offset in the table.
#include <gtest/gtest.h>
#include <maya/MPxDeformerNode.h>
#include <maya/MPxNode.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "node/quilMorphDeformer.h"

namespace {

// Turns a pointer to member into a slot number. With 8-byte pointers a first word of 17 means byte
// offset 16, so slot 2. The result depends on the declaration alone; no object is needed and
// nothing is called.
template <class Member>
long slotOf(Member member) {
  // The pointer is a pair of words, the function part and an adjustment to `this`. An ABI with
  // another size would make the copy below read the wrong bytes, so it stops the build here.
  static_assert(sizeof(Member) == 2 * sizeof(std::uintptr_t), "Itanium pointer to member function");
  std::uintptr_t words[2];
  // The language has no cast from a pointer to member to an integer, so the bytes are copied.
  std::memcpy(words, &member, sizeof words);
  // A non-virtual member holds the function's address here, which is even, while a virtual one has
  // the low bit set by the added 1. The -1 can match no real slot, so an operation that lost its
  // `virtual` fails the comparisons of the order test.
  if ((words[0] & 1u) == 0) return -1;  // not virtual
  return static_cast<long>((words[0] - 1) / sizeof(void*));
}

// The host keeps these operations protected; a derived class may name them.
struct ProtectedSlots : MPxNode {
  using MPxNode::doNotWrite;
  using MPxNode::forceCache;
  using MPxNode::setDoNotWrite;
  using MPxNode::setMPSafe;
};

// The name serves the failure message only; the position in the table gives the expected slot.
struct Slot {
  const char* name;
  long slot;
};

// The table names the context forms that the host deprecates from 20240000 on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#if MAYA_API_VERSION >= 20240000
// Overloads from 20240000 on: each form has a slot of its own.
using ArrayCount = int (MPxNode::*)(const MPlug&) const;
using ArrayCountInContext = int (MPxNode::*)(const MPlug&, const MDGContext&) const;
using ForceCache = MDataBlock (MPxNode::*)();
using ForceCacheInContext = MDataBlock (MPxNode::*)(const MDGContext&);
// The bare name is overloaded here, so the cast has to pick the form. The value is used both as
// the node's last slot and in the table below.
const long kArrayCountInContext = slotOf(static_cast<ArrayCountInContext>(&MPxNode::internalArrayCount));
#endif

// The node's last slot; the geometry filter's operations follow it.
long lastNodeSlot() {
#if MAYA_API_VERSION >= 20240000
  // The context form of internalArrayCount closes the node's part of the table from this version
  // on; before it, doNotWrite does.
  return kArrayCountInContext;
#else
  return slotOf(&ProtectedSlots::doNotWrite);
#endif
}

// Compares the declared order of the virtual operations with a written one. The entry at index k
// must sit in slot k + 2, so postConstructor is expected in 2 and compute in 3. An operation added
// to or dropped from the headers shifts those after it, and the checks go on after a failure, so
// the first name reported marks the place where the orders part.
TEST(VtableLayoutTest, OperationsFollowTheDestructorInTheHostsOrder) {
  // The order of the entries is the expectation itself. The deformer's last operation must stay at
  // the end, because the total below is taken from the last entry. Both sides of a version switch
  // have to be kept in step with the counts below.
  const std::vector<Slot> order = {
    {"postConstructor", slotOf(&MPxNode::postConstructor)},
    {"compute", slotOf(&MPxNode::compute)},
#if MAYA_API_VERSION < 20240000
    {"getInternalValueInContext", slotOf(&MPxNode::getInternalValueInContext)},
    {"setInternalValueInContext", slotOf(&MPxNode::setInternalValueInContext)},
#endif
    {"getInternalValue", slotOf(&MPxNode::getInternalValue)},
    {"setInternalValue", slotOf(&MPxNode::setInternalValue)},
#if MAYA_API_VERSION >= 20240000
    {"internalArrayCount", slotOf(static_cast<ArrayCount>(&MPxNode::internalArrayCount))},
#else
    {"internalArrayCount", slotOf(&MPxNode::internalArrayCount)},
#endif
    {"copyInternalData", slotOf(&MPxNode::copyInternalData)},
    {"legalConnection", slotOf(&MPxNode::legalConnection)},
    {"legalDisconnection", slotOf(&MPxNode::legalDisconnection)},
    {"setDependentsDirty", slotOf(&MPxNode::setDependentsDirty)},
#if MAYA_API_VERSION >= 201600
    {"preEvaluation", slotOf(&MPxNode::preEvaluation)},
    {"postEvaluation", slotOf(&MPxNode::postEvaluation)},
    {"schedulingType", slotOf(&MPxNode::schedulingType)},
#endif
#if MAYA_API_VERSION >= 20240000
    {"getCacheSetup", slotOf(&MPxNode::getCacheSetup)},
    {"configCache", slotOf(&MPxNode::configCache)},
    {"transformInvalidationRange", slotOf(&MPxNode::transformInvalidationRange)},
#endif
    {"connectionMade", slotOf(&MPxNode::connectionMade)},
    {"connectionBroken", slotOf(&MPxNode::connectionBroken)},
#if MAYA_API_VERSION >= 20240000
    {"dependsOn", slotOf(&MPxNode::dependsOn)},
#endif
    {"isPassiveOutput", slotOf(&MPxNode::isPassiveOutput)},
    {"shouldSave", slotOf(&MPxNode::shouldSave)},
    {"passThroughToOne", slotOf(&MPxNode::passThroughToOne)},
    {"passThroughToMany", slotOf(&MPxNode::passThroughToMany)},
    {"type", slotOf(&MPxDeformerNode::type)},
    {"isAbstractClass", slotOf(&MPxNode::isAbstractClass)},
#if MAYA_API_VERSION >= 20240000
    {"isTrackingTopology", slotOf(&MPxNode::isTrackingTopology)},
#endif
    {"getFilesToArchive", slotOf(&MPxNode::getFilesToArchive)},
    {"getExternalContent", slotOf(&MPxNode::getExternalContent)},
    {"setExternalContent", slotOf(&MPxNode::setExternalContent)},
    {"typeId", slotOf(&MPxNode::typeId)},
    {"typeName", slotOf(&MPxNode::typeName)},
    {"name", slotOf(&MPxNode::name)},
    {"thisMObject", slotOf(&MPxNode::thisMObject)},
    {"setExistWithoutInConnections", slotOf(&MPxNode::setExistWithoutInConnections)},
    {"existWithoutInConnections", slotOf(&MPxNode::existWithoutInConnections)},
    {"setExistWithoutOutConnections", slotOf(&MPxNode::setExistWithoutOutConnections)},
    {"existWithoutOutConnections", slotOf(&MPxNode::existWithoutOutConnections)},
#if MAYA_API_VERSION >= 20240000
    {"forceCache", slotOf(static_cast<ForceCache>(&ProtectedSlots::forceCache))},
    {"setDoNotWrite", slotOf(&ProtectedSlots::setDoNotWrite)},
    {"doNotWrite", slotOf(&ProtectedSlots::doNotWrite)},
    {"setMPSafe", slotOf(&ProtectedSlots::setMPSafe)},
    {"forceCacheInContext", slotOf(static_cast<ForceCacheInContext>(&ProtectedSlots::forceCache))},
    {"getInternalValueInContext", slotOf(&MPxNode::getInternalValueInContext)},
    {"setInternalValueInContext", slotOf(&MPxNode::setInternalValueInContext)},
    {"internalArrayCountInContext", kArrayCountInContext},
#else
    {"forceCache", slotOf(&ProtectedSlots::forceCache)},
    {"setMPSafe", slotOf(&ProtectedSlots::setMPSafe)},
    {"setDoNotWrite", slotOf(&ProtectedSlots::setDoNotWrite)},
    {"doNotWrite", slotOf(&ProtectedSlots::doNotWrite)},
#endif
    {"deform", slotOf(&MPxDeformerNode::deform)},
    {"accessoryAttribute", slotOf(&MPxDeformerNode::accessoryAttribute)},
    {"accessoryNodeSetup", slotOf(&MPxDeformerNode::accessoryNodeSetup)},
    {"setModifiedCallback", slotOf(&MPxDeformerNode::setModifiedCallback)},
#if MAYA_API_VERSION >= 20240000
    {"indexMapper", slotOf(&MPxDeformerNode::indexMapper)},
    {"getFixedSetupData", slotOf(&MPxDeformerNode::getFixedSetupData)},
#endif
  };
  // Slots 0 and 1 hold the destructor (complete and deleting).
  for (size_t k = 0; k < order.size(); ++k) EXPECT_EQ(static_cast<long>(k) + 2, order[k].slot) << order[k].name;
  // The node's table and the deformer's, destructor included: 39 and 43 slots, 46 and 52 from 20240000 on.
  const long nodeSlots = MAYA_API_VERSION >= 20240000 ? 46 : MAYA_API_VERSION >= 201600 ? 39 : 36;
  // Versions before 201600 have three slots fewer in both tables, as preEvaluation, postEvaluation
  // and schedulingType are absent. The deformer adds four operations to the node's, and six from
  // 20240000 on: 46 + 6 = 52.
  const long deformerSlots = MAYA_API_VERSION >= 20240000 ? 52 : MAYA_API_VERSION >= 201600 ? 43 : 40;
  // Slots count from zero, so the last slot plus one is the size: doNotWrite in slot 38 makes 39.
  EXPECT_EQ(nodeSlots, lastNodeSlot() + 1);
  EXPECT_EQ(deformerSlots, order.back().slot + 1);
}

#pragma GCC diagnostic pop

// An override takes over the slot of the base's function. If its signature drifted from the
// base's, the function would be a new one, with a slot behind the base's table or none at all, and
// the host would go on calling the base's version.
TEST(VtableLayoutTest, ConnectionMadeOverrideSitsDirectlyBeforeConnectionBroken) {
  EXPECT_EQ(slotOf(&MPxNode::connectionBroken) - 1, slotOf(&quilMorphDeformer::connectionMade));
}

TEST(VtableLayoutTest, DeformIsTheFirstSlotAfterTheNodes) {
  // The deformer's first own slot equals the number of node slots: 46 from 20240000 on, 39 from
  // 201600 on, 36 before.
  EXPECT_EQ(lastNodeSlot() + 1, slotOf(&quilMorphDeformer::deform));
}

TEST(VtableLayoutTest, SetModifiedCallbackFollowsAccessoryNodeSetupAndTheNodeAddsNone) {
  // The two are neighbours in all versions; what the later versions add to the deformer comes
  // behind them.
  EXPECT_EQ(slotOf(&MPxDeformerNode::accessoryNodeSetup) + 1, slotOf(&MPxDeformerNode::setModifiedCallback));
  // The node overrides the base's operation instead of opening a slot of its own.
  EXPECT_EQ(slotOf(&MPxDeformerNode::setModifiedCallback), slotOf(&quilMorphDeformer::setModifiedCallback));
}

#if MAYA_API_VERSION >= 201600
TEST(VtableLayoutTest, EvaluationOperationsFollowSetDependentsDirty) {
  // The checks are relative to this slot because it moves: 12 before 20240000, and 10 from there
  // on, where the two context forms of the internal value calls have gone to the end of the node's
  // table.
  const long dirty = slotOf(&MPxNode::setDependentsDirty);
  EXPECT_EQ(dirty + 1, slotOf(&MPxNode::preEvaluation));
  EXPECT_EQ(dirty + 2, slotOf(&MPxNode::postEvaluation));
  EXPECT_EQ(dirty + 3, slotOf(&MPxNode::schedulingType));
  // From 20240000 on the caching operations come between.
  EXPECT_EQ(dirty + (MAYA_API_VERSION >= 20240000 ? 7 : 4), slotOf(&MPxNode::connectionMade));
}

// The type of a pointer to member names the class that declares the member, not the one it was
// asked of. Asking MPxDeformerNode and getting MPxGeometryFilter therefore shows that the deformer
// inherits these operations without declaring them again.
TEST(VtableLayoutTest, GeometryFilterStandsBetweenDeformerAndNode) {
  // The second pair of parentheses keeps the commas of the template arguments from splitting the
  // macro's argument.
  EXPECT_TRUE((std::is_base_of_v<MPxGeometryFilter, MPxDeformerNode>));
  EXPECT_TRUE((std::is_same_v<MStatus (MPxGeometryFilter::*)(MDataBlock&, MItGeometry&, const MMatrix&, unsigned int),
                              decltype(&MPxDeformerNode::deform)>));
  EXPECT_TRUE((std::is_same_v<void (MPxGeometryFilter::*)(MSelectionList&, bool),
                              decltype(&MPxDeformerNode::setModifiedCallback)>));
}
#endif

#if MAYA_API_VERSION >= 20240000
TEST(VtableLayoutTest, BaseOverridesKeepTheNodesSlots) {
  // The slot shows that this is the node's own operation, and the type in the next check that the
  // filter declares it again.
  EXPECT_EQ(slotOf(&MPxNode::thisMObject), slotOf(&MPxGeometryFilter::thisMObject));
  EXPECT_TRUE((std::is_same_v<MObject (MPxGeometryFilter::*)() const, decltype(&MPxGeometryFilter::thisMObject)>));
  // The same pair of checks one level down: the filter opens the slot for indexMapper and the
  // deformer overrides it.
  EXPECT_EQ(slotOf(&MPxGeometryFilter::indexMapper), slotOf(&MPxDeformerNode::indexMapper));
  EXPECT_TRUE((std::is_same_v<const MIndexMapper& (MPxDeformerNode::*)(unsigned int, MStatus*) const,
                              decltype(&MPxDeformerNode::indexMapper)>));
}
#endif

#if MAYA_API_VERSION < 201600
TEST(VtableLayoutTest, DeformerDerivesDirectlyFromNode) {
  // Here the type names MPxDeformerNode itself, so the deformer declares deform with no filter
  // class in between.
  EXPECT_TRUE((std::is_same_v<MStatus (MPxDeformerNode::*)(MDataBlock&, MItGeometry&, const MMatrix&, unsigned int),
                              decltype(&MPxDeformerNode::deform)>));
  EXPECT_TRUE((std::is_same_v<void (MPxDeformerNode::*)(MSelectionList&, bool),
                              decltype(&MPxDeformerNode::setModifiedCallback)>));
  // Without the evaluation operations nothing stands between the two: slots 12 and 13.
  EXPECT_EQ(slotOf(&MPxNode::setDependentsDirty) + 1, slotOf(&MPxNode::connectionMade));
}
#endif

}  // namespace
