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

#include "quilMorphDeformer.h"

namespace {

template <class Member>
long slotOf(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(std::uintptr_t), "Itanium pointer to member function");
  std::uintptr_t words[2];
  std::memcpy(words, &member, sizeof words);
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

struct Slot {
  const char* name;
  long slot;
};

TEST(VtableLayoutTest, OperationsFollowTheDestructorInTheHostsOrder) {
  const std::vector<Slot> order = {
    {"postConstructor", slotOf(&MPxNode::postConstructor)},
    {"compute", slotOf(&MPxNode::compute)},
    {"getInternalValueInContext", slotOf(&MPxNode::getInternalValueInContext)},
    {"setInternalValueInContext", slotOf(&MPxNode::setInternalValueInContext)},
    {"getInternalValue", slotOf(&MPxNode::getInternalValue)},
    {"setInternalValue", slotOf(&MPxNode::setInternalValue)},
    {"internalArrayCount", slotOf(&MPxNode::internalArrayCount)},
    {"copyInternalData", slotOf(&MPxNode::copyInternalData)},
    {"legalConnection", slotOf(&MPxNode::legalConnection)},
    {"legalDisconnection", slotOf(&MPxNode::legalDisconnection)},
    {"setDependentsDirty", slotOf(&MPxNode::setDependentsDirty)},
#if MAYA_API_VERSION >= 201600
    {"preEvaluation", slotOf(&MPxNode::preEvaluation)},
    {"postEvaluation", slotOf(&MPxNode::postEvaluation)},
    {"schedulingType", slotOf(&MPxNode::schedulingType)},
#endif
    {"connectionMade", slotOf(&MPxNode::connectionMade)},
    {"connectionBroken", slotOf(&MPxNode::connectionBroken)},
    {"isPassiveOutput", slotOf(&MPxNode::isPassiveOutput)},
    {"shouldSave", slotOf(&MPxNode::shouldSave)},
    {"passThroughToOne", slotOf(&MPxNode::passThroughToOne)},
    {"passThroughToMany", slotOf(&MPxNode::passThroughToMany)},
    {"type", slotOf(&MPxDeformerNode::type)},
    {"isAbstractClass", slotOf(&MPxNode::isAbstractClass)},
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
    {"forceCache", slotOf(&ProtectedSlots::forceCache)},
    {"setMPSafe", slotOf(&ProtectedSlots::setMPSafe)},
    {"setDoNotWrite", slotOf(&ProtectedSlots::setDoNotWrite)},
    {"doNotWrite", slotOf(&ProtectedSlots::doNotWrite)},
    {"deform", slotOf(&MPxDeformerNode::deform)},
    {"accessoryAttribute", slotOf(&MPxDeformerNode::accessoryAttribute)},
    {"accessoryNodeSetup", slotOf(&MPxDeformerNode::accessoryNodeSetup)},
    {"setModifiedCallback", slotOf(&MPxDeformerNode::setModifiedCallback)},
  };
  // Slots 0 and 1 hold the destructor (complete and deleting).
  for (size_t k = 0; k < order.size(); ++k) EXPECT_EQ(static_cast<long>(k) + 2, order[k].slot) << order[k].name;
}

TEST(VtableLayoutTest, ConnectionMadeOverrideSitsDirectlyBeforeConnectionBroken) {
  EXPECT_EQ(slotOf(&MPxNode::connectionBroken) - 1, slotOf(&quilMorphDeformer::connectionMade));
}

TEST(VtableLayoutTest, DeformSitsDirectlyAfterDoNotWrite) {
  EXPECT_EQ(slotOf(&ProtectedSlots::doNotWrite) + 1, slotOf(&quilMorphDeformer::deform));
}

TEST(VtableLayoutTest, SetModifiedCallbackIsTheBaseClassesLastSlotAndTheNodeAddsNone) {
  EXPECT_EQ(slotOf(&MPxDeformerNode::accessoryNodeSetup) + 1, slotOf(&MPxDeformerNode::setModifiedCallback));
  // The node overrides the base's operation instead of opening a slot of its own.
  EXPECT_EQ(slotOf(&MPxDeformerNode::setModifiedCallback), slotOf(&quilMorphDeformer::setModifiedCallback));
}

#if MAYA_API_VERSION >= 201600
TEST(VtableLayoutTest, EvaluationOperationsFollowSetDependentsDirty) {
  const long dirty = slotOf(&MPxNode::setDependentsDirty);
  EXPECT_EQ(dirty + 1, slotOf(&MPxNode::preEvaluation));
  EXPECT_EQ(dirty + 2, slotOf(&MPxNode::postEvaluation));
  EXPECT_EQ(dirty + 3, slotOf(&MPxNode::schedulingType));
  EXPECT_EQ(dirty + 4, slotOf(&MPxNode::connectionMade));
}

TEST(VtableLayoutTest, GeometryFilterStandsBetweenDeformerAndNode) {
  EXPECT_TRUE((std::is_base_of_v<MPxGeometryFilter, MPxDeformerNode>));
  EXPECT_TRUE((std::is_same_v<MStatus (MPxGeometryFilter::*)(MDataBlock&, MItGeometry&, const MMatrix&, unsigned int),
                              decltype(&MPxDeformerNode::deform)>));
  EXPECT_TRUE((std::is_same_v<void (MPxGeometryFilter::*)(MSelectionList&, bool),
                              decltype(&MPxDeformerNode::setModifiedCallback)>));
}
#else
TEST(VtableLayoutTest, DeformerDerivesDirectlyFromNode) {
  EXPECT_TRUE((std::is_same_v<MStatus (MPxDeformerNode::*)(MDataBlock&, MItGeometry&, const MMatrix&, unsigned int),
                              decltype(&MPxDeformerNode::deform)>));
  EXPECT_TRUE((std::is_same_v<void (MPxDeformerNode::*)(MSelectionList&, bool),
                              decltype(&MPxDeformerNode::setModifiedCallback)>));
  EXPECT_EQ(slotOf(&MPxNode::setDependentsDirty) + 1, slotOf(&MPxNode::connectionMade));
}
#endif

}  // namespace
