#include <gtest/gtest.h>

#include <string>

#include "tests/equality/equalityScenes.h"
#include "tests/equality/firstDifference.h"
#include "tests/equality/moduleRun.h"

namespace equality {
namespace {

constexpr int kTracedVertex = 1210;

class ModuleEqualityTest : public testing::TestWithParam<SceneCase> {};

// The trace line of vertex 1210, which shows entry 80 of the distance list when there is one.
std::string traceLine(const ModuleRun& run) {
  for (const std::string& line : run.lines) {
    if (line.rfind("info: MinsLength", 0) == 0) return line;
  }
  return {};
}

TEST_P(ModuleEqualityTest, FastSearchGivesTheReferenceResult) {
  const EqualityScene scene = GetParam().build();
  ASSERT_GT(scene.deformed.vertexCount(), static_cast<size_t>(kTracedVertex));

  const ModuleRun fast = runModule(QUIL_PLUGIN_PATH, scene);
  ASSERT_EQ("", fast.error);
  const ModuleRun reference = runModule(QUIL_REFERENCE_PLUGIN_PATH, scene);
  ASSERT_EQ("", reference.error);

  // The scene must reach the trace, or the comparison would miss what it reads.
  const std::string trace = traceLine(reference);
  ASSERT_NE("", trace);
  EXPECT_EQ(scene.in.vertexCount() > 80, trace.find("---80---") != std::string::npos) << trace;
  ASSERT_EQ(2u, reference.outputs.size());
  EXPECT_EQ(3 * scene.deformed.vertexCount(), reference.outputs[0].size());

  EXPECT_EQ("", firstDifference(fast, reference));
}

INSTANTIATE_TEST_SUITE_P(equality, ModuleEqualityTest, testing::ValuesIn(sceneCases()),
                         [](const testing::TestParamInfo<SceneCase>& caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace equality
