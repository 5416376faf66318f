// Values as the data block hands them to a node: defaults, values set by the
// host, the storage width of each type, meshes and array handles.
#include <gtest/gtest.h>
#include <maya/MFnMesh.h>
#include <maya/MPointArray.h>
#include <maya/MPxDeformerNode.h>
#include <quilhost/hostAccess.h>

#include "tests/support/meshes.h"
#include "tests/host/probeFixture.h"

namespace {

// Checks what a node gets from its data block against what the session holds for the same
// attribute. The table-driven test optionally sets a number through the session, reads it through
// a data handle as the type the row names, and compares it with the expected value and with the
// session's own number. The remaining tests go the other way, writing through output handles, or
// cover attributes that hold no single number: a mesh and an array.
enum class Read { Bool, Short, Int, Float, Double };

double read(const MDataHandle& handle, Read as) {
  switch (as) {
    case Read::Bool: return handle.asBool() ? 1.0 : 0.0;
    case Read::Short: return handle.asShort();
    case Read::Int: return handle.asInt();
    case Read::Float: return static_cast<double>(handle.asFloat());
    case Read::Double: return handle.asDouble();
  }
  return 0.0;
}

struct ValueCase {
  const char* name;
  const char* attribute;
  // A pointer, so the table, built during static initialization, does not copy the attribute
  // object before the node type has filled it in.
  const MObject* handle;
  bool set;  // false: the default is read
  double value;
  Read as;
  double expected;
};

// GoogleTest finds this overload by argument type and prints the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

const ValueCase kValueCases[] = {
    {"FlagDefault", "flag", &ProbeDeformer::flag, false, 0, Read::Bool, 1.0},
    {"SmallDefault", "small", &ProbeDeformer::small, false, 0, Read::Short, -3.0},
    {"WholeDefault", "whole", &ProbeDeformer::whole, false, 0, Read::Int, 7.0},
    {"RatioDefault", "ratio", &ProbeDeformer::ratio, false, 0, Read::Float, 0.25},
    {"DerivedDefault", "derived", &ProbeDeformer::derived, false, 0, Read::Float, 0.0},
    {"EnvelopeDefault", "envelope", &MPxDeformerNode::envelope, false, 0, Read::Float, 1.0},
    {"FlagOff", "flag", &ProbeDeformer::flag, true, 0.0, Read::Bool, 0.0},
    {"FlagAnyNonZeroIsOn", "flag", &ProbeDeformer::flag, true, -2.0, Read::Double, 1.0},
    {"ShortWraps", "small", &ProbeDeformer::small, true, 40000.0, Read::Short, -25536.0},
    {"ShortTruncates", "small", &ProbeDeformer::small, true, 12.75, Read::Double, 12.0},
    {"IntHoldsPast16Bits", "whole", &ProbeDeformer::whole, true, 40000.0, Read::Int, 40000.0},
    {"IntHoldsNegative", "whole", &ProbeDeformer::whole, true, -70000.0, Read::Int, -70000.0},
    {"FloatRoundsToSingle", "ratio", &ProbeDeformer::ratio, true, 0.1, Read::Double, static_cast<double>(0.1f)},
    {"EnvelopeSet", "envelope", &MPxDeformerNode::envelope, true, 0.5, Read::Float, 0.5},
    {"NegativeZeroEnvelope", "envelope", &MPxDeformerNode::envelope, true, -0.0, Read::Float, 0.0},
};

using DataBlockValueTest = ProbeCaseTest<ValueCase>;

TEST_P(DataBlockValueTest, InputValueReadsWhatTheHostHolds) {
  const ValueCase& c = GetParam();
  // Default rows must not touch the attribute, or the value set would hide the default.
  if (c.set) {
    ASSERT_TRUE(session.setNumber(node, c.attribute, c.value));
  }
  MDataBlock data = block();
  MStatus status;
  MDataHandle handle = data.inputValue(*c.handle, &status);
  ASSERT_TRUE(status);
  EXPECT_EQ(c.expected, read(handle, c.as));
  double held = 0.0;
  ASSERT_TRUE(session.getNumber(node, c.attribute, held));
  // The handle and the session must report the same stored number, whatever type the row read it
  // as.
  EXPECT_EQ(held, handle.asDouble());
}

INSTANTIATE_TEST_SUITE_P(ProbeType, DataBlockValueTest, testing::ValuesIn(kValueCases), CaseName());

// Writes wrap and round just as numbers set by the host do: 70000 - 65536 = 4464 in the short, and
// 0.3 becomes the nearest float.
TEST_F(ProbeTest, DataHandleWriteIsStoredInTheAttributesWidth) {
  MDataBlock data = block();
  data.outputValue(ProbeDeformer::small).set(70000);
  data.outputValue(ProbeDeformer::ratio).set(0.3);
  double value = 0.0;
  ASSERT_TRUE(session.getNumber(node, "small", value));
  EXPECT_EQ(4464.0, value);
  ASSERT_TRUE(session.getNumber(node, "ratio", value));
  EXPECT_EQ(static_cast<double>(0.3f), value);
}

TEST_F(ProbeTest, MeshAttributeHoldsNoMeshUntilConnected) {
  MDataBlock data = block();
  EXPECT_TRUE(data.inputValue(ProbeDeformer::probeMesh).asMesh().isNull());

  quil::Mesh mesh = testmesh::moved(testmesh::grid(1, 1), 0.5, -1.0, 2.0);
  ASSERT_TRUE(session.connectMesh(node, "probeMesh", mesh, error)) << error;
  MObject held = data.inputValue(ProbeDeformer::probeMesh).asMesh();
  ASSERT_FALSE(held.isNull());
  EXPECT_EQ(MFn::kMeshData, held.apiType());
  MFnMesh fn(held);
  EXPECT_EQ(4, fn.numVertices());
  EXPECT_EQ(1, fn.numPolygons());
  MPointArray points;
  ASSERT_TRUE(fn.getPoints(points));
  ASSERT_EQ(4u, points.length());
  for (unsigned int i = 0; i < 4; ++i) {
    EXPECT_EQ(MPoint(mesh.positions[3 * i], mesh.positions[3 * i + 1], mesh.positions[3 * i + 2]), points[i]) << i;
  }
}

TEST_F(ProbeTest, ArrayAttributeHasNoPlainValue) {
  MDataBlock data = block();
  MStatus status;
  MDataHandle handle = data.inputValue(ProbeDeformer::list, &status);
  EXPECT_EQ(MStatus::kInvalidParameter, status.statusCode());
  EXPECT_TRUE(quilhost::HostAccess::holdsNothing(handle));
  MArrayDataHandle array = data.inputArrayValue(ProbeDeformer::ratio, &status);
  EXPECT_EQ(MStatus::kInvalidParameter, status.statusCode());
  EXPECT_EQ(0u, array.elementCount());
}

}  // namespace
