/*
 * Reads the example meshes, weights and numbered frames from the folder QUIL_EXAMPLES_DIR names
 * and checks the properties that make them usable together. Pre and target must match in faces and
 * UVs and differ in height, while base has its own faces and is tied to them through the UV
 * square. A file that fails to read is reported with the reader's message.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tools/io/framePattern.h"
#include "tools/io/objReader.h"
#include "tools/io/weightsFile.h"

namespace {

using quil::io::ObjMesh;

const std::string kExamples = QUIL_EXAMPLES_DIR;

// A failed read is reported without stopping the test, since gtest's ASSERT macros cannot be used
// in a function that returns a value. The checks after it then run on whatever the mesh holds.
ObjMesh readExample(const std::string& name) {
  ObjMesh mesh;
  std::string error;
  EXPECT_TRUE(quil::io::readObj(kExamples + "/" + name, mesh, error)) << error;
  return mesh;
}

// Positions lie flat as x, y, z, so y sits at 1, 4, 7 and so on. An empty mesh gives 0.0.
double highest(const ObjMesh& mesh) {
  double y = mesh.positions.empty() ? 0.0 : mesh.positions[1];
  for (std::size_t k = 1; k < mesh.positions.size(); k += 3) y = std::max(y, mesh.positions[k]);
  return y;
}

// Smallest and largest u (axis 0) or v (axis 1).
std::pair<float, float> uvRange(const ObjMesh& mesh, std::size_t axis) {
  const std::vector<float>& values = axis == 0 ? mesh.u : mesh.v;
  // at() throws for a mesh without UVs, so an empty list cannot pass as a range.
  std::pair<float, float> range{values.at(0), values.at(0)};
  for (const float value : values) {
    range.first = std::min(range.first, value);
    range.second = std::max(range.second, value);
  }
  return range;
}

// A negative entry marks a corner without a UV. A mesh with no corners passes.
bool everyCornerHasUv(const ObjMesh& mesh) {
  return std::none_of(mesh.faceUvs.begin(), mesh.faceUvs.end(), [](std::int32_t uv) { return uv < 0; });
}

TEST(ExamplesTest, MeshesReadAndShareTheUvLayout) {
  const ObjMesh base = readExample("base.obj");
  const ObjMesh pre = readExample("pre.obj");
  const ObjMesh target = readExample("target.obj");
  EXPECT_TRUE(everyCornerHasUv(base));
  EXPECT_TRUE(everyCornerHasUv(pre));
  EXPECT_NE(base.faceVertices, pre.faceVertices);
  EXPECT_EQ(pre.faceCounts, target.faceCounts);
  EXPECT_EQ(pre.faceVertices, target.faceVertices);
  EXPECT_EQ(pre.faceUvs, target.faceUvs);
  EXPECT_EQ(pre.u, target.u);
  EXPECT_EQ(pre.v, target.v);
  EXPECT_EQ(0.0, highest(pre));
  EXPECT_LT(0.1, highest(target));
  for (const std::size_t axis : {0u, 1u}) {
    EXPECT_EQ((std::pair{0.0f, 1.0f}), uvRange(base, axis));
    // The reference reaches past the base's UV square on every side, so it covers every base vertex.
    EXPECT_GT(0.0f, uvRange(pre, axis).first);
    EXPECT_LT(1.0f, uvRange(pre, axis).second);
  }
}

TEST(ExamplesTest, WeightsCoverTheBase) {
  const ObjMesh base = readExample("base.obj");
  std::vector<float> weights;
  std::string error;
  EXPECT_TRUE(quil::io::readWeights(kExamples + "/weights.txt", base.vertexCount(), weights, error)) << error;
}

TEST(ExamplesTest, FramesGrowTheBump) {
  const ObjMesh pre = readExample("pre.obj");
  // Starting at 0.0 makes frame 1 rise above the flat pre mesh too.
  double previous = 0.0;
  for (int frame = 1; frame <= 4; ++frame) {
    const ObjMesh target = readExample(quil::io::formatFrame("frames/target.%04d.obj", frame));
    EXPECT_EQ(pre.faceVertices, target.faceVertices);
    EXPECT_EQ(pre.u, target.u);
    EXPECT_EQ(pre.v, target.v);
    EXPECT_LT(previous, highest(target)) << "frame " << frame;
    previous = highest(target);
  }
}

}  // namespace
