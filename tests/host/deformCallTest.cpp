// What the host hands to deform: an iterator over a copy of the input geometry
// whose new positions become the output, and the painted weights.
#include <gtest/gtest.h>
#include <maya/MPoint.h>

#include <vector>

#include "tests/support/meshes.h"
#include "tests/host/probeFixture.h"

namespace {

TEST_F(ProbeTest, IteratorVisitsEveryPointInIndexOrder) {
  const quil::Mesh mesh = testmesh::moved(testmesh::grid(2, 1), 0.25, 0.5, -1.0);
  ASSERT_TRUE(session.setInputGeometry(node, 0, mesh, error)) << error;
  std::vector<int> indices;
  std::vector<MPoint> positions;
  int count = -1;
  ProbeDeformer::onDeform = [&](ProbeDeformer&, MDataBlock&, MItGeometry& iter, unsigned int) {
    count = iter.count();
    for (iter.reset(); !iter.isDone(); iter.next()) {
      indices.push_back(iter.index());
      positions.push_back(iter.position(MSpace::kObject));
    }
    return MStatus(MStatus::kSuccess);
  };
  ASSERT_TRUE(session.evaluate(node, 0));
  EXPECT_EQ(6, count);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), indices);
  ASSERT_EQ(6u, positions.size());
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(MPoint(mesh.positions[3 * i], mesh.positions[3 * i + 1], mesh.positions[3 * i + 2], 1.0), positions[i])
        << i;
  }
}

TEST_F(ProbeTest, SetPositionMovesTheOutputNotTheInput) {
  const quil::Mesh mesh = testmesh::grid(1, 1);
  ASSERT_TRUE(session.setInputGeometry(node, 2, mesh, error)) << error;
  unsigned int seenIndex = 99;
  ProbeDeformer::onDeform = [&](ProbeDeformer&, MDataBlock&, MItGeometry& iter, unsigned int multiIndex) {
    seenIndex = multiIndex;
    for (; !iter.isDone(); iter.next()) {
      const MPoint p = iter.position();
      if (iter.index() % 2 == 1) iter.setPosition(MPoint(p.x + 10.0, p.y, -p.z - 1.5));
    }
    return MStatus(MStatus::kSuccess);
  };
  ASSERT_TRUE(session.evaluate(node, 2));
  EXPECT_EQ(2u, seenIndex);
  const std::vector<double> moved = {0, 0, 0, 11, 0, -1.5, 0, 1, 0, 11, 1, -1.5};
  EXPECT_EQ(moved, session.outputPoints(node, 2));
  EXPECT_TRUE(session.outputPoints(node, 0).empty());

  // Each evaluation starts again from the input geometry.
  ASSERT_TRUE(session.evaluate(node, 2));
  EXPECT_EQ(moved, session.outputPoints(node, 2));
}

// An unusual code is returned on purpose: kNotFound must come through unchanged, not turned into a
// general failure.
TEST_F(ProbeTest, DeformStatusIsTheEvaluationsStatus) {
  ASSERT_TRUE(session.setInputGeometry(node, 0, testmesh::grid(1, 1), error)) << error;
  ProbeDeformer::onDeform = [](ProbeDeformer&, MDataBlock&, MItGeometry&, unsigned int) {
    return MStatus(MStatus::kNotFound);
  };
  EXPECT_EQ(MStatus::kNotFound, session.evaluate(node, 0).statusCode());
}

// Without input there is nothing to iterate over, so evaluate itself must report failure; the
// callback would have returned success.
TEST_F(ProbeTest, EvaluateWithoutInputGeometryCallsNoDeform) {
  bool called = false;
  ProbeDeformer::onDeform = [&](ProbeDeformer&, MDataBlock&, MItGeometry&, unsigned int) {
    called = true;
    return MStatus(MStatus::kSuccess);
  };
  EXPECT_FALSE(session.evaluate(node, 0));
  EXPECT_FALSE(called);
}

// One painting and one evaluation. The two indices differ where a row shows that weights belong to
// a single geometry; expected holds one weight for each of the four grid points.
struct WeightCase {
  const char* name;
  unsigned int paintedIndex;
  std::vector<float> painted;
  unsigned int evaluatedIndex;
  std::vector<float> expected;
};

void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }

// A point without a painted weight counts as 1. Painting {0.25, 0.75} on four points therefore
// reads as 0.25, 0.75, 1, 1. Weights are not clamped either: 2.0 comes back as 2.0.
const WeightCase kWeightCases[] = {
    {"NeverPaintedWeighsOne", 0, {}, 0, {1.0f, 1.0f, 1.0f, 1.0f}},
    {"PaintedPointsKeepTheirWeight", 0, {0.5f, 0.0f, 0.1f, 2.0f}, 0, {0.5f, 0.0f, 0.1f, 2.0f}},
    {"PointsPastThePaintedOnesWeighOne", 0, {0.25f, 0.75f}, 0, {0.25f, 0.75f, 1.0f, 1.0f}},
    {"OtherGeometrysWeightsDoNotApply", 1, {0.25f, 0.75f, 0.5f, 0.0f}, 0, {1.0f, 1.0f, 1.0f, 1.0f}},
    {"SecondGeometryHasItsOwn", 1, {0.25f, 0.75f, 0.5f, 0.0f}, 1, {0.25f, 0.75f, 0.5f, 0.0f}},
};

using WeightValueTest = ProbeCaseTest<WeightCase>;

TEST_P(WeightValueTest, DeformReadsThePaintedWeight) {
  const WeightCase& c = GetParam();
  ASSERT_TRUE(session.setInputGeometry(node, c.evaluatedIndex, testmesh::grid(1, 1), error)) << error;
  // An empty list means paintWeights is not called at all, which is the never painted case.
  if (!c.painted.empty()) {
    ASSERT_TRUE(session.paintWeights(node, c.paintedIndex, c.painted));
  }
  std::vector<float> seen;
  ProbeDeformer::onDeform = [&](ProbeDeformer& self, MDataBlock& data, MItGeometry& iter, unsigned int multiIndex) {
    for (; !iter.isDone(); iter.next()) {
      // Weights are looked up by the point's geometry index, the same index they were painted
      // under.
      seen.push_back(self.weightValue(data, multiIndex, static_cast<unsigned int>(iter.index())));
    }
    return MStatus(MStatus::kSuccess);
  };
  ASSERT_TRUE(session.evaluate(node, c.evaluatedIndex));
  EXPECT_EQ(c.expected, seen);
}

INSTANTIATE_TEST_SUITE_P(ProbeType, WeightValueTest, testing::ValuesIn(kWeightCases), CaseName());

}  // namespace
