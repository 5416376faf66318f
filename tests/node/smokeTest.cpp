/*
 * Loads the built module into a host session, binds a grid to a target moved one unit along z, and
 * checks that the output follows in z, then prints the captured host lines.
 */
#include <gtest/gtest.h>
#include <quilhost/session.h>

#include "meshes.h"

TEST(ModuleSmokeTest, BindsAndMovesAGrid) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  std::string error;
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  MObject node = session.createNode("quilMorph", error);
  ASSERT_FALSE(node.isNull()) << error;
  auto pre = testmesh::grid(7, 7);
  ASSERT_TRUE(session.connectMesh(node, "preMesh", pre, error)) << error;
  ASSERT_TRUE(session.connectMesh(node, "inMesh", testmesh::moved(pre, 0, 0, 1), error)) << error;
  ASSERT_TRUE(session.setInputGeometry(node, 0, testmesh::grid(5, 5), error)) << error;
  EXPECT_TRUE(session.evaluate(node, 0));
  auto out = session.outputPoints(node, 0);
  // A 5 by 5 grid has 6 * 6 = 36 vertices, each with three coordinates.
  ASSERT_EQ(36u * 3, out.size());
  for (size_t i = 2; i < out.size(); i += 3) EXPECT_NEAR(1.0, out[i], 1e-6);
  for (auto& l : transcript.lines()) std::printf("%s\n", l.c_str());
}
