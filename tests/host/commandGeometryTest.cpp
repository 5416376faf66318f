// A module's commands on geometry: meshes read through plugs (a deformer's
// output evaluated on demand), a deformer's shapes and set through the
// selection; and the module itself, loaded and unloaded by command.
#include <gtest/gtest.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MItGeometry.h>
#include <maya/MPoint.h>

#include "tests/host/commandFixture.h"
#include "tests/support/meshes.h"

namespace {

using quilhost::HostEvent;

// One quad whose corners' UVs run the other way round from its vertices.
quil::Mesh quad() {
  // The grid helper makes a single four-corner face here, and its corners visit the vertices in
  // the order 0, 1, 3, 2.
  quil::Mesh m = testmesh::grid(1, 1);
  // One UV index per face corner, so corner 0 (vertex 0) gets UV 3 and corner 2 (vertex 3) gets UV
  // 0. No corner has equal vertex and UV numbers, so a reader that mixes the two up fails the
  // test.
  m.faceUvs = {3, 2, 0, 1};
  return m;
}

// Builds the chain sourceShape, probeDeformer1, targetShape, so that reading the target's mesh has
// to pull through the deformer. The tests watch the deform counter to learn whether a read
// evaluated it.
class CommandGeometryTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ASSERT_FALSE(session.createMeshShape("source", quad(), error).isNull()) << error;
    ASSERT_FALSE(session.createMeshShape("target", quad(), error).isNull()) << error;
    ASSERT_TRUE(session.connectAttr("sourceShape.outMesh", "probeDeformer1.input[0].inputGeometry", error)) << error;
    ASSERT_TRUE(session.connectAttr("probeDeformer1.outputGeometry[0]", "targetShape.inMesh", error)) << error;
    // The hook captures this and reads shift at each evaluation, so a test can change the
    // deformation between two reads without touching a plug.
    ProbeDeformer::onDeform = [this](ProbeDeformer&, MDataBlock&, MItGeometry& it, unsigned int) {
      ++deforms;
      for (; !it.isDone(); it.next()) {
        const MPoint p = it.position();
        it.setPosition(MPoint(p.x + shift, p.y, p.z));
      }
      return MStatus(MStatus::kSuccess);
    };
  }

  int deforms = 0;
  double shift = 1.0;
};

TEST_F(CommandGeometryTest, MeshCountsAndCornerUvsThroughAPlug) {
  MIntArray counts;
  // This plug lies upstream of the deformer, which is why the count of deforms must still be 0 at
  // the end.
  ASSERT_TRUE(MGlobal::executeCommand("quilTestMesh sourceShape.outMesh", counts));
  // vertices, faces, UVs, then each corner of face 0: its vertex and its UV.
  const std::vector<int> expected{4, 1, 4, 0, 3, 1, 2, 3, 0, 2, 1};
  ASSERT_EQ(expected.size(), counts.length());
  for (unsigned int i = 0; i < counts.length(); ++i) EXPECT_EQ(expected[i], counts[i]) << i;
  EXPECT_EQ(0, deforms);
}

TEST_F(CommandGeometryTest, ReadingDownstreamEvaluatesTheDeformer) {
  MDoubleArray xyz;
  ASSERT_TRUE(MGlobal::executeCommand("quilTestMesh -points targetShape.outMesh", xyz));
  EXPECT_EQ(1, deforms);
  ASSERT_EQ(12u, xyz.length());
  // The values are flat x, y, z triples, so xyz[3] is the x of vertex 1: 1 in the source, 2 after
  // the shift of 1.
  EXPECT_EQ(1.0, xyz[0]);
  EXPECT_EQ(2.0, xyz[3]);
  // Read again after a change upstream of the deformer's own evaluation.
  shift = 2.0;
  // Changing shift sets no plug, yet the expected x is 0 + 2 = 2, so this read has to run the
  // deformer again and not return the earlier result.
  ASSERT_TRUE(MGlobal::executeCommand("quilTestMesh -p probeDeformer1.outputGeometry[0]", xyz))
      << testing::PrintToString(transcript.lines());
  EXPECT_EQ(2.0, xyz[0]);
}

TEST_F(CommandGeometryTest, AMeshlessPlugIsRefused) {
  EXPECT_FALSE(MGlobal::executeCommand("quilTestMesh probeDeformer1.whole"));
  EXPECT_EQ((std::vector<std::string>{"quilTestMesh: probeDeformer1.whole holds no mesh"}),
            transcript.texts(HostEvent::Kind::Error));
}

TEST_F(CommandGeometryTest, SelectedDeformersShapesAndMembers) {
  MStringArray lines;
  // The mesh shape is selected too, to show that the command skips what is not a deformer; one
  // line comes back, not two.
  ASSERT_TRUE(MGlobal::executeCommand("select sourceShape probeDeformer1; quilTestMembers", lines));
  ASSERT_EQ(1u, lines.length());
  EXPECT_EQ(MString("probeDeformer1 0 |target|targetShape all"), lines[0]);
  // Two vertices become the members, so the count turns from "all" into 2. The selection made
  // above is still active for the next call.
  ASSERT_TRUE(session.setMembership(node, 0, {3, 1}, error)) << error;
  ASSERT_TRUE(MGlobal::executeCommand("quilTestMembers", lines));
  EXPECT_EQ(MString("probeDeformer1 0 |target|targetShape 2"), lines[0]);
}

TEST_F(CommandGeometryTest, ADeformerWithoutShapesListsNothing) {
  MStringArray lines;
  ASSERT_TRUE(MGlobal::executeCommand("select -cl; quilTestMembers", lines));
  EXPECT_EQ(0u, lines.length());
  // The new node gets the name probeDeformer2 and has no output connected, so it is found in the
  // selection but yields no line.
  session.createNode(ProbeDeformer::kTypeName, error);
  ASSERT_TRUE(MGlobal::executeCommand("select probeDeformer2; quilTestMembers", lines));
  EXPECT_EQ(0u, lines.length());
}

TEST_F(CommandTest, LoadingAgainNeedsQuietToStaySilent) {
  MStringArray loaded;
  ASSERT_TRUE(MGlobal::executeCommand("loadPlugin -qt quilTestCommands", loaded));
  EXPECT_EQ(MString("quilTestCommands"), loaded[0]);
  EXPECT_TRUE(transcript.texts(HostEvent::Kind::Warning).empty());
  ASSERT_TRUE(MGlobal::executeCommand("loadPlugin quilTestCommands", loaded));
  EXPECT_EQ((std::vector<std::string>{"Plug-in \"quilTestCommands\" is already loaded."}),
            transcript.texts(HostEvent::Kind::Warning));
  int isLoaded = 0;
  ASSERT_TRUE(MGlobal::executeCommand("pluginInfo -q -l quilTestCommands", isLoaded));
  EXPECT_EQ(1, isLoaded);
}

TEST_F(CommandTest, UnloadingForgetsTheModulesCommandsAndItsUndo) {
  ASSERT_TRUE(run("quilTestSet -at whole -v 3 probeDeformer1"));
  ASSERT_EQ(1u, session.undoableCount());
  ASSERT_TRUE(session.unloadModule(std::string(QUIL_TEST_MODULES) + "/quilTestCommands.so", error)) << error;
  // The undo entries hold command objects whose code lives in the module, so they have to go with
  // it.
  EXPECT_EQ(0u, session.undoableCount());
  EXPECT_FALSE(run("quilTestSum 1 2"));
  // Unloading drops the undo entry without undoing it: the 3 written earlier stays.
  EXPECT_EQ(3.0, number(node, "whole"));
}

}  // namespace
