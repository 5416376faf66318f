// A vertex with several UVs (on a seam) is placed by the UV of its first face,
// on the deformed mesh and on the target alike.
#include <gtest/gtest.h>

#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

// One deformed vertex: at (0.25, 0.25) in its first face, at (0.75, 0.75) in its second.
quil::Mesh deformedOnASeam() {
  quil::Mesh m;
  m.positions = {0.31, 0.27, 0.05};
  m.faceCounts = {3, 3};
  m.faceVertices = {0, 0, 0, 0, 0, 0};
  m.u = {0.25f, 0.75f};
  m.v = {0.25f, 0.75f};
  m.faceUvs = {0, 0, 0, 1, 1, 1};
  return m;
}

// The square, with a second face in which vertex 0 sits at UV (0.9, 0.9).
quil::Mesh squareWithASeam() {
  quil::Mesh m = inSquare();
  m.faceCounts.push_back(3);
  m.faceVertices.insert(m.faceVertices.end(), {0, 1, 2});
  m.u.push_back(0.9f);
  m.v.push_back(0.9f);
  m.faceUvs.insert(m.faceUvs.end(), {4, 1, 2});
  return m;
}

TEST(UvSeamTest, DeformedVertexUsesTheUvOfItsFirstFace) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedOnASeam())) << rig.error;
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  EXPECT_EQ((std::vector<double>{0, 1, 2}),
            (std::vector<double>{rig.storedValues("pointsA")[0], rig.storedValues("pointsB")[0],
                                 rig.storedValues("pointsC")[0]}));
  EXPECT_EQ((std::vector<double>{0.5, 0.25, 0.25}),
            (std::vector<double>{rig.storedValues("weightsA")[0], rig.storedValues("weightsB")[0],
                                 rig.storedValues("weightsC")[0]}));
}

TEST(UvSeamTest, TargetVertexUsesTheUvOfItsFirstFace) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), squareWithASeam(), deformedThree())) << rig.error;
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  EXPECT_EQ(storedForm(kKnownBindings)[0], rig.storedValues("pointsA"));
  EXPECT_EQ(storedForm(kKnownBindings)[3], rig.storedValues("weightsA"));
}

}  // namespace
}  // namespace nodetest
