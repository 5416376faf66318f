// The seam example: a cube whose faces are separate UV islands.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/io/objReader.h"

namespace {

using quil::io::ObjMesh;

ObjMesh readCube(const std::string& name) {
  ObjMesh mesh;
  std::string error;
  EXPECT_TRUE(quil::io::readObj(std::string(QUIL_EXAMPLES_DIR) + "/cube/" + name, mesh, error)) << error;
  return mesh;
}

// How many vertices have more than one UV (seams).
std::size_t seamVertices(const ObjMesh& mesh) {
  std::vector<std::set<int>> uvs(mesh.vertexCount());
  for (std::size_t k = 0; k < mesh.faceVertices.size(); ++k) {
    uvs[static_cast<std::size_t>(mesh.faceVertices[k])].insert(mesh.faceUvs[k]);
  }
  std::size_t count = 0;
  for (const auto& set : uvs) count += set.size() > 1 ? 1 : 0;
  return count;
}

TEST(CubeExampleTest, SixIslandsWithSeamsOnEveryCubeEdge) {
  const ObjMesh base = readCube("base.obj");
  const ObjMesh pre = readCube("pre.obj");
  const ObjMesh target = readCube("target.obj");
  // 6 faces of (n+1)^2 grid points, shared along the 12 edges and 8 corners.
  EXPECT_EQ(6u * 25u + 2u, base.vertexCount());
  EXPECT_EQ(6u * 9u + 2u, pre.vertexCount());
  EXPECT_EQ(6u * 36u, base.u.size()) << "each face its own UVs";
  EXPECT_EQ(12u * 4u + 8u, seamVertices(base));
  EXPECT_EQ(12u * 2u + 8u, seamVertices(pre));
  EXPECT_EQ(pre.faceVertices, target.faceVertices);
  EXPECT_EQ(pre.faceUvs, target.faceUvs);
  EXPECT_EQ(pre.u, target.u);
  EXPECT_EQ(pre.v, target.v);
  EXPECT_NE(pre.positions, target.positions);
}

}  // namespace
