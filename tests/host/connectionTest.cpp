// Connections: the node hears of each one, and plugs and session agree on them.
#include <gtest/gtest.h>
#include <maya/MFnMesh.h>
#include <maya/MPlug.h>

#include "tests/support/meshes.h"
#include "tests/host/probeFixture.h"

namespace {

// Follows a mesh connection through its life: made, made again over an old one, broken, and
// absent. Each test drives the session, then compares three views that must agree: the session's
// own answer, the plug's isConnected, and the static lists in which the probe node records its
// callbacks. Exact list contents are compared, so those lists must be empty when a test begins.
TEST_F(ProbeTest, ConnectCallsConnectionMadeWithThePlug) {
  ASSERT_TRUE(session.connectMesh(node, "pm", testmesh::grid(1, 1), error)) << error;
  // Connected as "pm", yet recorded as "probeMesh": the callback sees the same attribute whichever
  // name the caller used.
  EXPECT_EQ((std::vector<std::string>{"probeMesh"}), ProbeDeformer::made);
  EXPECT_TRUE(ProbeDeformer::broken.empty());
  EXPECT_TRUE(session.isConnected(node, "probeMesh"));
  MStatus status;
  EXPECT_TRUE(MPlug(node, ProbeDeformer::probeMesh).isConnected(&status));
  EXPECT_TRUE(status);
}

TEST_F(ProbeTest, DisconnectCallsConnectionBroken) {
  ASSERT_TRUE(session.connectMesh(node, "probeMesh", testmesh::grid(1, 1), error)) << error;
  ASSERT_TRUE(session.disconnect(node, "probeMesh"));
  EXPECT_EQ((std::vector<std::string>{"probeMesh"}), ProbeDeformer::broken);
  EXPECT_FALSE(session.isConnected(node, "probeMesh"));
  EXPECT_FALSE(MPlug(node, ProbeDeformer::probeMesh).isConnected());
  // With nothing left to break, a second disconnect returns false and must not call the node
  // again, so the count stays at 1.
  EXPECT_FALSE(session.disconnect(node, "probeMesh"));
  EXPECT_EQ(1u, ProbeDeformer::broken.size());
}

TEST_F(ProbeTest, ReconnectingCallsConnectionMadeAgain) {
  ASSERT_TRUE(session.connectMesh(node, "probeMesh", testmesh::grid(1, 1), error)) << error;
  // No disconnect comes between the two calls; the new mesh replaces the old one.
  ASSERT_TRUE(session.connectMesh(node, "probeMesh", testmesh::grid(2, 2), error)) << error;
  EXPECT_EQ(2u, ProbeDeformer::made.size());
  // A 2 by 2 grid has 3 x 3 = 9 vertices, the first grid only 4, so 9 proves the block serves the
  // newer mesh.
  EXPECT_EQ(9, MFnMesh(block().inputValue(ProbeDeformer::probeMesh).asMesh()).numVertices());
}

TEST_F(ProbeTest, MeshPointsAreTheConnectedMeshs) {
  EXPECT_TRUE(session.meshPoints(node, "probeMesh").empty());
  const quil::Mesh mesh = testmesh::grid(2, 2);
  ASSERT_TRUE(session.connectMesh(node, "probeMesh", mesh, error)) << error;
  EXPECT_EQ(mesh.positions, session.meshPoints(node, "probeMesh"));
  EXPECT_TRUE(session.meshPoints(node, "ratio").empty()) << "not a mesh attribute";
}

TEST_F(ProbeTest, NothingElseIsConnected) {
  EXPECT_FALSE(MPlug(node, ProbeDeformer::ratio).isConnected());
  EXPECT_FALSE(session.isConnected(node, "probeMesh"));
  EXPECT_TRUE(ProbeDeformer::made.empty());
}

}  // namespace
