// Calls quilMorphBind refuses: one error line, a failure, and nothing changed; and the module's loading.
#include <gtest/gtest.h>

#include "tests/plugin/bindCommandFixture.h"

namespace {

// Gives quilMorphBind calls it has to turn down and checks that each fails with exactly the
// expected error line. The calls come from tables: flags that do not go together, and nodes
// lacking a mesh. Undo count and stored arrays are compared as well, so a call that fails after
// changing something is caught. The last tests cover meshes without UVs, which are refused or
// bound by position depending on which mesh lacks them, and the loading of the two modules.
struct Refusal {
  const char* name;
  const char* line;
  // The text after the "quilMorphBind: " prefix, which the test adds before comparing the whole
  // line.
  const char* error;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

// The test creates none of the files named here. The expected errors concern the flags, so these
// have to be judged before a missing file is reported.
const Refusal kRefusals[] = {
    {"NotAQuilMorphNode", "quilMorphBind -m faces baseShape", "baseShape is not a quilMorph node"},
    {"QueryWithoutSummary", "quilMorphBind -query quilMorph1", "-query needs -summary"},
    {"SummaryWithoutQuery", "quilMorphBind -summary quilMorph1", "-summary is a query: give -query too"},
    {"QueryWithABindFlag", "quilMorphBind -q -s -m quilMorph1", "-query takes only -summary"},
    {"ImportWithABindFlag", "quilMorphBind -im x.qmb -m faces quilMorph1", "-import takes no other flag"},
    {"ImportAndExport", "quilMorphBind -im x.qmb -ex y.qmb quilMorph1", "-import takes no other flag"},
    {"NodeMethodWithAReport", "quilMorphBind -m node -r r.csv quilMorph1",
     "-method node takes none of -maxDistance, -report, -reportImage, -export"},
    {"UnknownMethod", "quilMorphBind -m closest quilMorph1", "-method closest is none of node, faces, surface"},
    {"NegativeLimit", "quilMorphBind -m faces -md -1 quilMorph1", "-maxDistance must be a distance of 0 or more"},
};

class BindRefusalTest : public BindCommandTest, public testing::WithParamInterface<Refusal> {};

TEST_P(BindRefusalTest, IsRefusedWithOneErrorLineAndChangesNothing) {
  // Fills the arrays and leaves one undo step, so a refused call that cleared the binding or added
  // a step would be noticed.
  ASSERT_TRUE(run("quilMorphBind -m faces quilMorph1"));
  const auto before = arrays(node);
  // Only lines printed by the refused call may count, as the comparison takes the whole list of
  // errors.
  transcript.clear();
  EXPECT_FALSE(run(GetParam().line));
  EXPECT_EQ(std::vector<std::string>{std::string("quilMorphBind: ") + GetParam().error}, errors());
  EXPECT_EQ(before, arrays(node));
  EXPECT_EQ(1u, session.undoableCount());
}

INSTANTIATE_TEST_SUITE_P(Calls, BindRefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& c) { return std::string(c.param.name); });

// A node missing one of its meshes.
struct Missing {
  const char* name;
  // True where the test connects that mesh; the false one is the mesh the error names.
  bool pre, input;
  const char* error;
};

void PrintTo(const Missing& c, std::ostream* os) { *os << c.name; }

const Missing kMissing[] = {
    {"NoPreMesh", false, true, "quilMorph2 has no preMesh connected"},
    {"NoInputGeometry", true, false, "quilMorph2 has no input geometry"},
};

class BindMissingMeshTest : public BindCommandTest, public testing::WithParamInterface<Missing> {};

TEST_P(BindMissingMeshTest, EveryActionThatWritesIsRefused) {
  // Created straight from the session because makeNode would connect all the meshes. It is the
  // second node, hence quilMorph2.
  MObject bare = session.createNode("quilMorph", error);
  ASSERT_FALSE(bare.isNull()) << error;
  if (GetParam().pre) {
    // Borrows the shapes SetUp made for quilMorph1; one mesh can feed several nodes.
    ASSERT_TRUE(session.connectAttr("basePreShape.outMesh", "quilMorph2.preMesh", error)) << error;
  }
  if (GetParam().input) {
    ASSERT_TRUE(session.connectAttr("baseShape.outMesh", "quilMorph2.input[0].inputGeometry", error)) << error;
  }
  for (const char* line :
       {"quilMorphBind -m faces quilMorph2", "quilMorphBind -m node quilMorph2",
        "quilMorphBind -export never.qmb quilMorph2", "quilMorphBind -import never.qmb quilMorph2"}) {
    // Cleared for each line, so every call has to give its own single error and cannot pass on an
    // earlier one's.
    transcript.clear();
    EXPECT_FALSE(run(line)) << line;
    // never.qmb is not created here, yet the import too must name the missing mesh: the node's
    // meshes are checked before a file error can be reported.
    EXPECT_EQ(std::vector<std::string>{std::string("quilMorphBind: ") + GetParam().error}, errors()) << line;
  }
  EXPECT_EQ(0u, session.undoableCount());
  // The node was neither bound nor evaluated, so an entry in any of the six arrays could come only
  // from a refused call.
  for (const auto& a : arrays(bare)) EXPECT_TRUE(a.empty());
}

INSTANTIATE_TEST_SUITE_P(Meshes, BindMissingMeshTest, testing::ValuesIn(kMissing),
                         [](const auto& c) { return std::string(c.param.name); });

// A mesh without a UV set.
quil::Mesh withoutUvs(quil::Mesh m) {
  m.u.clear();
  m.v.clear();
  m.faceUvs.clear();
  return m;
}

TEST_F(BindCommandTest, APreWithoutUvsIsRefusedForTheUvMethods) {
  // TARGET is made from PRE by makeNode and therefore has no UVs either; BASE keeps its own.
  makeNode("bare", testmesh::grid(4, 4), withoutUvs(testmesh::grid(3, 3)));
  for (const char* method : {"faces", "surface"}) {
    transcript.clear();
    EXPECT_FALSE(run(std::string("quilMorphBind -m ") + method + " quilMorph2"));
    EXPECT_EQ(std::vector<std::string>{std::string("quilMorphBind: quilMorph2.preMesh has no UVs; -method ") + method +
                                       " binds in UV space"},
              errors());
  }
  EXPECT_EQ(0u, session.undoableCount());
}

TEST_F(BindCommandTest, ABaseWithoutUvsIsBoundByPosition) {
  makeNode("bare", withoutUvs(testmesh::grid(4, 4, 0.05f, 0.05f, 0.95f, 0.95f)));
  ASSERT_TRUE(run("quilMorphBind -m faces quilMorph2")) << testing::PrintToString(errors());
  // Entry 1 is the number of bound points. All 25 are bound although BASE has no UVs to look up.
  EXPECT_EQ(25, summary("quilMorph2")[1]);
}

TEST_F(BindCommandTest, TheToolsModuleLoadsTheDeformerModuleAndLeavesItWhenUnloaded) {
  int loaded = 0;
  ASSERT_TRUE(MGlobal::executeCommand("pluginInfo -q -l quilMorphDeformer", loaded));
  EXPECT_EQ(1, loaded) << "loaded by the tools module";
  const std::string path = QUIL_PLUGIN_PATH;
  // Takes the folder from the deformer module's path, as SetUp does, since the tools module lies
  // beside it.
  ASSERT_TRUE(session.unloadModule(path.substr(0, path.rfind('/')) + "/quilMorphTools.so", error)) << error;
  EXPECT_TRUE(session.typeRegistered("quilMorph"));
  // The command went with the tools module, while the node type above belongs to the deformer
  // module and stays.
  EXPECT_FALSE(run("quilMorphBind -q -s quilMorph1"));
  MStringArray again;
  ASSERT_TRUE(MGlobal::executeCommand("loadPlugin quilMorphTools", again));
  // SetUp cleared the transcript at its end, so this covers the unloading and the second load.
  EXPECT_TRUE(transcript.texts(quilhost::HostEvent::Kind::Warning).empty()) << "the deformer module loads once";
}

}  // namespace
