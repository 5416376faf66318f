// The node type's schema: its ten attributes with names, types, defaults and
// flags, their dependencies, the paint command, and a new node's state.
#include <gtest/gtest.h>
#include <maya/MDataBlock.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnTypedAttribute.h>
#include <quilhost/hostAccess.h>

#include <functional>

#include "tests/node/knownBinding.h"
#include "node/quilMorphDeformer.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

// Checks the node type against two tables and a handful of direct calls. Each row of the attribute
// table runs through three tests: its declaration, access by short name, and its state on a new
// node. Each row of the change table runs through one test that asks whether the output became
// dirty. The remaining tests watch the host's transcript while the plug-in registers and while
// nodes are created, called and deleted. Tests that read static members of quilMorphDeformer first
// build a Rig with Registration::StaticClass and check that it is ready, since the handles are
// filled by registration.
const char* const kPaintCommand = "makePaintable -attrType multiFloat -sm deformer quilMorph weights;";

// One row per attribute. The handle is a pointer to the static member, not a copy, because the
// table is built during static initialization, before registration has assigned the MObjects.
struct AttributeCase {
  const char* longName;
  const char* shortName;
  const MObject* handle;
  // The kind decides every expectation beyond the names: Index and Weight are arrays, Switch is
  // the one keyable kind, and Mesh is typed rather than numeric.
  enum class Kind { Mesh, Index, Weight, Switch } kind;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// type; failures then show the attribute's name instead of raw bytes.
void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.longName; }

// Short names can't be derived from long ones: "wa" belongs to weightsB and "wc" to absolute.
// Check both columns of a row when editing it.
const AttributeCase kAttributeCases[] = {
    {"inMesh", "im", &quilMorphDeformer::inMesh, AttributeCase::Kind::Mesh},
    {"preMesh", "sm", &quilMorphDeformer::preMesh, AttributeCase::Kind::Mesh},
    {"pointsA", "pa", &quilMorphDeformer::pointsA, AttributeCase::Kind::Index},
    {"pointsB", "pb", &quilMorphDeformer::pointsB, AttributeCase::Kind::Index},
    {"pointsC", "pc", &quilMorphDeformer::pointsC, AttributeCase::Kind::Index},
    {"weightsA", "ln", &quilMorphDeformer::weightsA, AttributeCase::Kind::Weight},
    {"weightsB", "wa", &quilMorphDeformer::weightsB, AttributeCase::Kind::Weight},
    {"weightsC", "wb", &quilMorphDeformer::weightsC, AttributeCase::Kind::Weight},
    {"absolute", "wc", &quilMorphDeformer::absolute, AttributeCase::Kind::Switch},
    {"sameTopo", "pp", &quilMorphDeformer::sameTopo, AttributeCase::Kind::Switch},
};

class AttributeSchemaTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeSchemaTest, HasItsNamesTypeDefaultAndFlags) {
  const AttributeCase& c = GetParam();
  Rig rig(Registration::StaticClass);
  ASSERT_TRUE(rig.ready()) << rig.error;
  const bool isArray = c.kind == AttributeCase::Kind::Index || c.kind == AttributeCase::Kind::Weight;

  MFnAttribute fn(*c.handle);
  EXPECT_EQ(MString(c.longName), fn.name());
  EXPECT_EQ(MString(c.shortName), fn.shortName());
  // Storable is what lets a saved scene carry the values, the stored correspondence included.
  EXPECT_TRUE(fn.isStorable());
  EXPECT_TRUE(fn.isWritable());
  EXPECT_FALSE(fn.isHidden());
  EXPECT_EQ(c.kind == AttributeCase::Kind::Switch, fn.isKeyable());
  EXPECT_EQ(isArray, fn.isArray());
  // Maya hands out an array builder only for attributes with this flag, so an array without it
  // could not gain elements through one during evaluation.
  EXPECT_EQ(isArray, fn.usesArrayDataBuilder());

  if (c.kind == AttributeCase::Kind::Mesh) {
    EXPECT_EQ(MFn::kTypedAttribute, c.handle->apiType());
    MFnTypedAttribute typed(*c.handle);
    EXPECT_EQ(MFnData::kMesh, typed.attrType());
    // The non-null start value shows that getDefault really wrote the null object found below.
    MObject defaultData = *c.handle;  // anything but null
    ASSERT_TRUE(typed.getDefault(defaultData));
    EXPECT_TRUE(defaultData.isNull());
    // The numeric function set does not fit a typed attribute, so mesh rows end here.
    return;
  }
  MFnNumericAttribute numeric(*c.handle);
  const MFnNumericData::Type expectedType = c.kind == AttributeCase::Kind::Index    ? MFnNumericData::kInt
                                            : c.kind == AttributeCase::Kind::Weight ? MFnNumericData::kFloat
                                                                                    : MFnNumericData::kBoolean;
  EXPECT_EQ(expectedType, numeric.unitType());
  // Starts off the expected 0.0, so a call that succeeds without writing is caught.
  double defaultValue = -1.0;
  ASSERT_TRUE(numeric.getDefault(defaultValue));
  EXPECT_EQ(0.0, defaultValue);
}

// Writes through the short name and reads through the long one, so a short name that led to
// another attribute would leave the value read back at its default.
TEST_P(AttributeSchemaTest, ShortNameReachesTheAttribute) {
  const AttributeCase& c = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  // 40000 does not fit a signed 16-bit integer, and 0.5 is exact as a float, so both can be
  // compared for equality after the round trip.
  const double stored = c.kind == AttributeCase::Kind::Index ? 40000.0 : 0.5;
  double value = 0.0;
  switch (c.kind) {
    case AttributeCase::Kind::Mesh:
      ASSERT_TRUE(rig.session.connectMesh(rig.node, c.shortName, inSquare(), rig.error)) << rig.error;
      EXPECT_TRUE(rig.session.isConnected(rig.node, c.longName));
      break;
    case AttributeCase::Kind::Index:
    case AttributeCase::Kind::Weight:
      // Element 4 is written with no elements before it, so the array must accept a sparse logical
      // index.
      ASSERT_TRUE(rig.session.setElement(rig.node, c.shortName, 4, stored));
      ASSERT_TRUE(rig.session.getElement(rig.node, c.longName, 4, value));
      EXPECT_EQ(stored, value);
      break;
    case AttributeCase::Kind::Switch:
      ASSERT_TRUE(rig.session.setNumber(rig.node, c.shortName, 1.0));
      ASSERT_TRUE(rig.session.getNumber(rig.node, c.longName, value));
      EXPECT_EQ(1.0, value);
      break;
  }
}

TEST_P(AttributeSchemaTest, NewNodeHoldsNothing) {
  const AttributeCase& c = GetParam();
  Rig rig(Registration::StaticClass);
  ASSERT_TRUE(rig.ready()) << rig.error;
  // The data block shows what the node's own code would read; the session calls below show the
  // same state from the host's side.
  MDataBlock block = quilhost::HostAccess::dataBlock(*rig.session.userNode(rig.node));
  double value = -1.0;
  switch (c.kind) {
    case AttributeCase::Kind::Mesh:
      EXPECT_TRUE(block.inputValue(*c.handle).asMesh().isNull());
      EXPECT_FALSE(rig.session.isConnected(rig.node, c.longName));
      break;
    case AttributeCase::Kind::Index:
    case AttributeCase::Kind::Weight:
      // Empty has to hold in both views: no stored logical index, and no element in the array
      // handle.
      EXPECT_TRUE(rig.storedIndices(c.longName).empty());
      EXPECT_EQ(0u, block.inputArrayValue(*c.handle).elementCount());
      break;
    case AttributeCase::Kind::Switch:
      ASSERT_TRUE(rig.session.getNumber(rig.node, c.longName, value));
      EXPECT_EQ(0.0, value);
      EXPECT_FALSE(block.inputValue(*c.handle).asBool());
      break;
  }
}

// The long names serve as test name suffixes, so they must stay unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(QuilMorph, AttributeSchemaTest, testing::ValuesIn(kAttributeCases),
                         [](const testing::TestParamInfo<AttributeCase>& p) { return std::string(p.param.longName); });

TEST(NodeSchemaTest, PointIndicesHold32Bits) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  // 32767 is the largest signed 16-bit value and 32768 the first to wrap, to -32768; 2147483647 is
  // the 32-bit limit. A double holds each of them exactly, so equality is a fair test.
  for (double index : {32767.0, 32768.0, 40000.0, 2147483647.0, -1.0}) {
    ASSERT_TRUE(rig.session.setElement(rig.node, "pointsA", 0, index));
    double back = 0.0;
    ASSERT_TRUE(rig.session.getElement(rig.node, "pointsA", 0, back));
    EXPECT_EQ(index, back);
  }
}

// The change returns false when the host refuses it, which stops the test before a clean output
// could be mistaken for a missing dependency.
struct DirtyCase {
  const char* name;
  std::function<bool(Rig&)> change;
  bool dirtiesOutput;
};

void PrintTo(const DirtyCase& c, std::ostream* os) { *os << c.name; }

// The six arrays of the stored correspondence are expected not to dirty the output: editing them
// alone does not ask for a new evaluation. The mesh and geometry rows supply the same shapes that
// are already bound, so the connection itself must dirty the output, not a difference in the data.
const DirtyCase kDirtyCases[] = {
    {"InMesh", [](Rig& r) { return r.session.connectMesh(r.node, "inMesh", inSquare(), r.error); }, true},
    {"PreMesh", [](Rig& r) { return r.session.connectMesh(r.node, "preMesh", preSquare(), r.error); }, true},
    {"Absolute", [](Rig& r) { return r.session.setNumber(r.node, "absolute", 1.0); }, true},
    {"SameTopo", [](Rig& r) { return r.session.setNumber(r.node, "sameTopo", 1.0); }, true},
    {"InputGeometry", [](Rig& r) { return r.session.setInputGeometry(r.node, 0, deformedThree(), r.error); }, true},
    {"Envelope", [](Rig& r) { return r.session.setNumber(r.node, "envelope", 0.5); }, true},
    {"PaintedWeights",
     [](Rig& r) {
       return r.session.paintWeights(r.node, 0, {0.5f, 0.5f, 0.5f});
     },
     true},
    {"PointsA", [](Rig& r) { return r.session.setElement(r.node, "pointsA", 0, 1.0); }, false},
    {"PointsB", [](Rig& r) { return r.session.setElement(r.node, "pointsB", 5, 1.0); }, false},
    {"PointsC", [](Rig& r) { return r.session.setElement(r.node, "pointsC", 0, 1.0); }, false},
    {"WeightsA", [](Rig& r) { return r.session.setElement(r.node, "weightsA", 0, 0.5); }, false},
    {"WeightsB", [](Rig& r) { return r.session.setElement(r.node, "weightsB", 0, 0.5); }, false},
    {"WeightsC", [](Rig& r) { return r.session.setElement(r.node, "weightsC", 2, 0.5); }, false},
};

class DirtinessTest : public testing::TestWithParam<DirtyCase> {};

TEST_P(DirtinessTest, ChangeMarksTheOutputOnlyWhenDeclared) {
  const DirtyCase& c = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  // Evaluating cleans the output, and the next line confirms it. Without that baseline a dirty
  // flag left over from binding would pass for the effect of the change.
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  ASSERT_FALSE(rig.session.isDirty(rig.node, "outputGeometry"));
  ASSERT_TRUE(c.change(rig)) << rig.error;
  EXPECT_EQ(c.dirtiesOutput, rig.session.isDirty(rig.node, "outputGeometry"));
}

INSTANTIATE_TEST_SUITE_P(QuilMorph, DirtinessTest, testing::ValuesIn(kDirtyCases),
                         [](const testing::TestParamInfo<DirtyCase>& p) { return std::string(p.param.name); });

TEST(NodeRegistrationTest, PaintCommandRunsOnceAtRegistration) {
  quilhost::Session session;
  // The transcript is attached before the module loads; otherwise the command issued during
  // loading would go unrecorded.
  quilhost::Transcript transcript(session);
  std::string error;
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  EXPECT_EQ((std::vector<std::string>{kPaintCommand}), transcript.texts(quilhost::HostEvent::Kind::Command));
  MObject node = session.createNode("quilMorph", error);
  ASSERT_FALSE(node.isNull()) << error;
  // Still one after a node exists, so the command belongs to registration and not to node
  // creation.
  EXPECT_EQ(1u, transcript.texts(quilhost::HostEvent::Kind::Command).size());
  EXPECT_EQ((std::vector<std::string>{"command: " + std::string(kPaintCommand)}), transcript.lines());
}

TEST(NodeRegistrationTest, FailingPaintCommandStillRegisters) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  // The failure has to be armed before loading, because the command runs inside the load.
  session.failCall(quilhost::HostCall::ExecuteCommand);
  std::string error;
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  // The entry point still reports success, so a failed paint command costs neither the type nor
  // the ability to create nodes.
  EXPECT_EQ(MStatus::kSuccess, session.lastEntryStatus().statusCode());
  EXPECT_TRUE(session.typeRegistered("quilMorph"));
  EXPECT_EQ((std::vector<std::string>{kPaintCommand}), transcript.texts(quilhost::HostEvent::Kind::Command));
  EXPECT_TRUE(transcript.texts(quilhost::HostEvent::Kind::Stderr).empty());
  EXPECT_FALSE(session.createNode("quilMorph", error).isNull()) << error;
}

TEST(NodeRegistrationTest, StaticClassRegistersTheSameType) {
  Rig rig(Registration::StaticClass);
  ASSERT_TRUE(rig.ready()) << rig.error;
  // The id and the name are checked on the static members and again on the live node, so the two
  // cannot drift apart.
  EXPECT_EQ(826u, quilMorphDeformer::id.id());
  EXPECT_EQ(MString("quilMorph"), quilMorphDeformer::typeName);
  MPxNode* user = rig.session.userNode(rig.node);
  EXPECT_EQ(MPxNode::kDeformerNode, user->type());
  EXPECT_EQ(826u, user->typeId().id());
  EXPECT_EQ(MString("quilMorph"), user->typeName());
}

// The result is the same with the node's plug in either position and for both values of the last
// argument.
TEST(NodeClassTest, ConnectionMadeReturnsCodeFive) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  MPxNode* user = rig.session.userNode(rig.node);
  MPlug plug(rig.node, MObject());
  EXPECT_EQ(5, static_cast<int>(user->connectionMade(plug, MPlug(), true).statusCode()));
  EXPECT_EQ(5, static_cast<int>(user->connectionMade(MPlug(), plug, false).statusCode()));
}

TEST(NodeClassTest, SetModifiedCallbackPrintsOneLine) {
  Rig rig(Registration::StaticClass);
  ASSERT_TRUE(rig.ready()) << rig.error;
  MSelectionList list;
  // The host returns a plain MPxNode, and the callback is declared on MPxDeformerNode, hence the
  // downcast. Comparing the whole transcript also shows that creating the node printed nothing.
  static_cast<MPxDeformerNode*>(rig.session.userNode(rig.node))->setModifiedCallback(list, true);
  EXPECT_EQ((std::vector<std::string>{"stdout: hallo"}), rig.transcript.lines());
}

TEST(NodeClassTest, CreatorMakesADeformerNode) {
  Rig rig(Registration::StaticClass);
  ASSERT_TRUE(rig.ready()) << rig.error;
  void* made = quilMorphDeformer::creator();
  ASSERT_NE(nullptr, made);
  // Casting from void* is valid only if the creator returned exactly this type, with no base class
  // adjustment.
  auto* node = static_cast<quilMorphDeformer*>(made);
  // The host takes the creator's pointer as the node's MPxNode.
  EXPECT_EQ(made, static_cast<void*>(static_cast<MPxNode*>(node)));
  EXPECT_EQ(MPxNode::kDeformerNode, node->type());
  // No session owns this node, so the test deletes it, through the base class as a host would.
  delete static_cast<MPxNode*>(made);
  EXPECT_TRUE(rig.transcript.lines().empty());
}

TEST(NodeClassTest, DeletingANodeShowsNothing) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  // Drops what loading and evaluating wrote, so that whatever remains comes from the deletion.
  rig.transcript.clear();
  rig.session.deleteNode(rig.node);
  EXPECT_TRUE(rig.transcript.lines().empty());
  EXPECT_TRUE(rig.session.nodes().empty());
}

}  // namespace
}  // namespace nodetest
