// Enumerator values differ between the host's API levels; a module passes
// them as numbers, so each level's headers must give its own.
#include <gtest/gtest.h>
#include <maya/MFn.h>
#include <maya/MFnData.h>
#include <maya/MFnNumericData.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace {

struct EnumCase {
  const char* name;
  int value;
  int at201502;
  int at201600;
};

void PrintTo(const EnumCase& c, std::ostream* os) { *os << c.name; }

const EnumCase kEnumCases[] = {
    {"DataMesh", MFnData::kMesh, 13, 14},
    {"DataMatrixArray", MFnData::kMatrixArray, 11, 12},
    {"FnDependencyNode", MFn::kDependencyNode, 4, 4},
    {"FnMesh", MFn::kMesh, 296, 296},
    {"FnTypedAttribute", MFn::kTypedAttribute, 567, 567},
    {"FnMeshData", MFn::kMeshData, 581, 581},
    {"FnPluginDeformerNode", MFn::kPluginDeformerNode, 607, 607},
    {"SpaceObject", MSpace::kObject, 2, 2},
    {"NumericFloat", MFnNumericData::kFloat, 10, 11},
    {"NumericDouble", MFnNumericData::kDouble, 13, 14},
    {"NumericShort", MFnNumericData::kShort, 4, 4},
    {"NumericBoolean", MFnNumericData::kBoolean, 1, 1},
    {"NumericInt", MFnNumericData::kInt, 7, 7},
    {"DeformerNode", MPxNode::kDeformerNode, 2, 2},
    {"UnknownParameter", MStatus::kUnknownParameter, 5, 5},
};

class EnumValueTest : public testing::TestWithParam<EnumCase> {};

TEST_P(EnumValueTest, HasThisLevelsValue) {
  const EnumCase& c = GetParam();
#if MAYA_API_VERSION >= 201600
  EXPECT_EQ(c.at201600, c.value);
#else
  EXPECT_EQ(c.at201502, c.value);
#endif
}

INSTANTIATE_TEST_SUITE_P(HostHeaders, EnumValueTest, testing::ValuesIn(kEnumCases),
                         [](const testing::TestParamInfo<EnumCase>& p) { return std::string(p.param.name); });

}  // namespace
