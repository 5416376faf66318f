// The attributes a node type registers: found by long and short name, with
// their defaults, next to the deformer base's own.
#include <gtest/gtest.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MPxDeformerNode.h>

#include "tests/support/meshes.h"
#include "tests/host/probeFixture.h"

namespace {

// One attribute and what it should hold at the start. kind selects the checks, and defaultValue is
// compared only for Number.
struct RegisteredCase {
  const char* name;
  const char* longName;
  const char* shortName;
  enum class Kind { Number, Array, Mesh } kind;
  double defaultValue;
};

// gtest finds this overload by argument-dependent lookup and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const RegisteredCase& c, std::ostream* os) { *os << c.name; }

const RegisteredCase kRegisteredCases[] = {
    {"Flag", "flag", "fl", RegisteredCase::Kind::Number, 1.0},
    {"Small", "small", "sm", RegisteredCase::Kind::Number, -3.0},
    {"Whole", "whole", "wh", RegisteredCase::Kind::Number, 7.0},
    {"Ratio", "ratio", "ra", RegisteredCase::Kind::Number, 0.25},
    {"Derived", "derived", "de", RegisteredCase::Kind::Number, 0.0},
    {"Envelope", "envelope", "en", RegisteredCase::Kind::Number, 1.0},
    {"List", "list", "li", RegisteredCase::Kind::Array, 0.0},
    {"ProbeMesh", "probeMesh", "pm", RegisteredCase::Kind::Mesh, 0.0},
};

using RegisteredAttributeTest = ProbeCaseTest<RegisteredCase>;

// Writes through the short name and reads through the long one, so it passes only if both lead to
// the same attribute.
TEST_P(RegisteredAttributeTest, ShortNameReachesTheLongNamedValue) {
  const RegisteredCase& c = GetParam();
  switch (c.kind) {
    case RegisteredCase::Kind::Number: {
      // No case has -99 as its default, so a read that left value untouched would fail the
      // comparison.
      double value = -99.0;
      ASSERT_TRUE(session.getNumber(node, c.longName, value));
      EXPECT_EQ(c.defaultValue, value);
      ASSERT_TRUE(session.setNumber(node, c.shortName, 1.0));
      ASSERT_TRUE(session.getNumber(node, c.longName, value));
      EXPECT_EQ(1.0, value);
      break;
    }
    case RegisteredCase::Kind::Array: {
      EXPECT_TRUE(session.elementIndices(node, c.longName).empty());
      // Index 2 is created directly, without elements 0 and 1.
      ASSERT_TRUE(session.setElement(node, c.shortName, 2, 5.0));
      double value = 0.0;
      ASSERT_TRUE(session.getElement(node, c.longName, 2, value));
      EXPECT_EQ(5.0, value);
      break;
    }
    case RegisteredCase::Kind::Mesh:
      EXPECT_FALSE(session.isConnected(node, c.longName));
      // A mesh attribute holds no number to compare, so the connection made by short name is
      // looked up by long name.
      ASSERT_TRUE(session.connectMesh(node, c.shortName, testmesh::grid(1, 1), error)) << error;
      EXPECT_TRUE(session.isConnected(node, c.longName));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(ProbeType, RegisteredAttributeTest, testing::ValuesIn(kRegisteredCases), CaseName());

TEST_F(ProbeTest, UnknownNameIsRefused) {
  double value = 0.0;
  EXPECT_FALSE(session.getNumber(node, "noSuchAttribute", value));
  EXPECT_FALSE(session.setNumber(node, "list", 1.0));  // an array takes elements, not a value
  // The reverse is refused too: a plain number takes no element, not even at index 0, and no mesh.
  EXPECT_FALSE(session.setElement(node, "ratio", 0, 1.0));
  EXPECT_FALSE(session.connectMesh(node, "ratio", testmesh::grid(1, 1), error));
}

// Both refusals took place while the type was being registered, and ProbeDeformer kept their
// statuses; this test only reads them.
TEST_F(ProbeTest, DuplicateNameAndForeignDependencyAreRefusedAtRegistration) {
  EXPECT_EQ(MStatus::kInvalidParameter, ProbeDeformer::duplicateAddStatus.statusCode());
  EXPECT_EQ(MStatus::kInvalidParameter, ProbeDeformer::foreignAffectsStatus.statusCode());
  double value = 0.0;
  // The refused attributes must not have left a name behind by which the session could find them.
  EXPECT_FALSE(session.getNumber(node, "r2", value));
  EXPECT_FALSE(session.getNumber(node, "unregistered", value));
}

TEST_F(ProbeTest, AddingAnAttributeOutsideInitializeFails) {
  MFnNumericAttribute numeric;
  // Creating the attribute object is allowed at any time; it is adding it to a node type that is
  // tied to initialize.
  MObject late = numeric.create("late", "la", MFnNumericData::kFloat, 0);
  EXPECT_EQ(MStatus::kInvalidParameter, MPxNode::addAttribute(late).statusCode());
  // One unregistered side is enough for refusal, although ratio itself is registered.
  EXPECT_EQ(MStatus::kInvalidParameter, MPxNode::attributeAffects(ProbeDeformer::ratio, late).statusCode());
}

TEST_F(ProbeTest, DeformerBaseAttributesHaveTheirKinds) {
  // The input geometry sits inside a compound array, one entry per deformed geometry, and the
  // weights are likewise an array inside weightList.
  EXPECT_EQ(MFn::kCompoundAttribute, MPxDeformerNode::input.apiType());
  EXPECT_TRUE(MFnAttribute(MPxDeformerNode::input).isArray());
  EXPECT_EQ(MFn::kTypedAttribute, MPxDeformerNode::inputGeom.apiType());
  EXPECT_EQ(MFn::kTypedAttribute, MPxDeformerNode::outputGeom.apiType());
  EXPECT_TRUE(MFnAttribute(MPxDeformerNode::outputGeom).isArray());
  EXPECT_EQ(MFn::kNumericAttribute, MPxDeformerNode::envelope.apiType());
  EXPECT_TRUE(MFnAttribute(MPxDeformerNode::envelope).isKeyable());
  EXPECT_EQ(MFn::kCompoundAttribute, MPxDeformerNode::weightList.apiType());
  EXPECT_TRUE(MFnAttribute(MPxDeformerNode::weights).isArray());
  // The static member is called outputGeom, but scripts and plugs see the attribute as
  // outputGeometry.
  EXPECT_EQ(MString("outputGeometry"), MFnAttribute(MPxDeformerNode::outputGeom).name());
}

TEST_F(ProbeTest, NumericAttributeKeepsTypeAndDefault) {
  // Attaches the function set to the existing attribute and creates nothing new.
  MFnNumericAttribute fn(ProbeDeformer::small);
  EXPECT_EQ(MFnNumericData::kShort, fn.unitType());
  double value = 0.0;
  // The default comes back as a double although the attribute is a short; -3 is exact in both, so
  // plain equality is enough.
  ASSERT_TRUE(fn.getDefault(value));
  EXPECT_EQ(-3.0, value);
  EXPECT_EQ(MString("small"), fn.name());
  EXPECT_EQ(MString("sm"), fn.shortName());
}

}  // namespace
