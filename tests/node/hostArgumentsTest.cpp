// The arguments the module hands the host beyond what a transcript line shows:
// its identity at load and unload, how it registers its type, the flags of the
// commands and of the computation it runs.
#include <gtest/gtest.h>
#include <maya/MTypes.h>

#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

using Kind = quilhost::HostEvent::Kind;

TEST(HostArgumentsTest, ModuleNamesItselfAtLoadAndUnload) {
  quilhost::Session session;
  std::string error;
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Velunder", "1.0", "Any"}}),
            session.pluginIdentities(QUIL_PLUGIN_PATH));
  ASSERT_TRUE(session.unloadModule(QUIL_PLUGIN_PATH, error)) << error;
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Velunder", "1.0", "Any"}, {"Unknown", "Unknown", "Any"}}),
            session.pluginIdentities(QUIL_PLUGIN_PATH));
}

TEST(HostArgumentsTest, TypeIsRegisteredAsADeformerWithoutClassification) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  quilhost::Session::TypeRegistration registration;
  ASSERT_TRUE(rig.session.typeRegistration("quilMorph", registration));
  EXPECT_EQ(2, static_cast<int>(registration.kind));
  EXPECT_FALSE(registration.classified);
}

TEST(HostArgumentsTest, PaintCommandRunsWithBothFlagsOff) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  std::string error;
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  ASSERT_EQ(1u, transcript.events().size());
  EXPECT_EQ(Kind::Command, transcript.events()[0].kind);
  EXPECT_EQ((std::vector<bool>{false, false}), transcript.events()[0].flags);
}

TEST(HostArgumentsTest, ProgressDisplayIsAskedForAsTheLevelDoesIt) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  ASSERT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  int shown = 0;
  for (const quilhost::HostEvent& e : rig.transcript.events()) {
#if MAYA_API_VERSION >= 201600
    if (e.kind != Kind::ProgressBegin) continue;
    // A progress bar, interruptable, with the wait cursor.
    EXPECT_EQ((std::vector<bool>{true, true, true}), e.flags);
#else
    if (e.kind != Kind::Command) continue;
    EXPECT_EQ((std::vector<bool>{false, false}), e.flags) << e.text;
#endif
    ++shown;
  }
  EXPECT_LT(0, shown);
}

}  // namespace
}  // namespace nodetest
