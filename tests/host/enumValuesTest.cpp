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

// -1: the level has no such enumerator.
struct EnumCase {
  const char* name;
  int value;
  int at201502;
  int at201600;
  int at20240000;
};

void PrintTo(const EnumCase& c, std::ostream* os) { *os << c.name; }

const EnumCase kEnumCases[] = {
    {"DataMesh", MFnData::kMesh, 13, 14, 14},
    {"DataMatrixArray", MFnData::kMatrixArray, 11, 12, 12},
    {"FnDependencyNode", MFn::kDependencyNode, 4, 4, 4},
    {"FnMesh", MFn::kMesh, 296, 296, 296},
    {"FnTypedAttribute", MFn::kTypedAttribute, 567, 567, 574},
    {"FnMeshData", MFn::kMeshData, 581, 581, 590},
    {"FnPluginDeformerNode", MFn::kPluginDeformerNode, 607, 607, 616},
    {"SpaceObject", MSpace::kObject, 2, 2, 2},
    {"NumericFloat", MFnNumericData::kFloat, 10, 11, 11},
    {"NumericDouble", MFnNumericData::kDouble, 13, 14, 14},
    {"NumericShort", MFnNumericData::kShort, 4, 4, 4},
    {"NumericBoolean", MFnNumericData::kBoolean, 1, 1, 1},
    {"NumericInt", MFnNumericData::kInt, 7, 7, 7},
    {"DeformerNode", MPxNode::kDeformerNode, 2, 2, 2},
    {"UnknownParameter", MStatus::kUnknownParameter, 5, 5, 5},
    {"FnAttribute", MFn::kAttribute, 558, 558, 565},
    {"FnNumericAttribute", MFn::kNumericAttribute, 559, 559, 566},
    {"FnCompoundAttribute", MFn::kCompoundAttribute, 568, 568, 575},
    {"FnPlugin", MFn::kPlugin, 574, 574, 582},
    {"DataAny", MFnData::kAny, 23, 24, 24},
    {"DataLast", MFnData::kLast, 24, 25, 26},
#if MAYA_API_VERSION >= 20240000
    {"DataFalloffFunction", MFnData::kFalloffFunction, -1, -1, 25},
#endif
#if MAYA_API_VERSION >= 201600
    {"SchedulingParallel", MPxNode::kParallel, -1, 0, 1},
    {"SchedulingSerialize", MPxNode::kSerialize, -1, 1, 2},
    {"SchedulingGloballySerialize", MPxNode::kGloballySerialize, -1, 2, 3},
    {"SchedulingUntrusted", MPxNode::kUntrusted, -1, 3, 4},
    {"SchedulingDefault", MPxNode::kDefaultScheduling, -1, 4, 2},
#endif
#if MAYA_API_VERSION >= 20240000
    {"SchedulingLast", MPxNode::kSchedulingTypeLast, -1, -1, 5},
#endif
};

class EnumValueTest : public testing::TestWithParam<EnumCase> {};

TEST_P(EnumValueTest, HasThisLevelsValue) {
  const EnumCase& c = GetParam();
#if MAYA_API_VERSION >= 20240000
  EXPECT_EQ(c.at20240000, c.value);
#elif MAYA_API_VERSION >= 201600
  EXPECT_EQ(c.at201600, c.value);
#else
  EXPECT_EQ(c.at201502, c.value);
#endif
}

INSTANTIATE_TEST_SUITE_P(HostHeaders, EnumValueTest, testing::ValuesIn(kEnumCases),
                         [](const testing::TestParamInfo<EnumCase>& p) { return std::string(p.param.name); });

}  // namespace
