// Points without data of their own after a build keep their positions, and one
// info line per evaluation says how many: a geometry index past the
// correspondence, a correspondence naming a vertex the target no longer has,
// a same-topology index past the target.
#include <gtest/gtest.h>

#include <functional>

#include "tests/node/expectedBlend.h"
#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

/// The first `count` vertices of a square's positions, in one triangle, with the square's UVs.
quil::Mesh firstVertices(const std::vector<double>& points, size_t count) {
  quil::Mesh m = testmesh::grid(1, 1);
  // At most 4 for the squares used here, since the copy reads 3 * count values from a list of 12.
  m.positions.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(3 * count));
  m.faceCounts = {3};
  // The last corner follows the count so that no index passes the remaining vertices: 4 gives 0,
  // 1, 3, while 2 gives the degenerate but valid 0, 1, 1.
  m.faceVertices = {0, 1, static_cast<int32_t>(count) - 1};
  m.faceUvs = {0, 1, static_cast<int32_t>(count) - 1};
  return m;
}

const std::vector<double> kFourthPoint = {0.33, 0.21, -0.4};

// One change to the inputs of a node that has already built its correspondence for three points on
// four-vertex meshes.
struct KeptCase {
  const char* name;
  Mode mode;
  size_t inVertices;   // vertices of the inMesh connected after the build
  size_t preVertices;  // of the preMesh
  bool extraPoint;     // the deformed geometry gained a fourth point
  // Geometry indices expected to stay put, which is also the number the info line must report.
  std::vector<size_t> kept;
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

// Point 1 is bound to vertices 3, 1, 2 and points 0 and 2 to 0, 1, 2. Three target vertices
// therefore stop point 1 alone; two stop all three, even point 2, whose weight on vertex 2 is
// zero. A short preMesh keeps points in the absolute modes too, although their formula never reads
// it. With the same topology only the index counts: the gained point 3 has no binding but still
// moves, as both meshes have a vertex 3.
const KeptCase kKeptCases[] = {
    {"GeometryGainedAPoint", {false, false}, 4, 4, true, {3}},
    {"GainedPointInAbsoluteMode", {false, true}, 4, 4, true, {3}},
    {"TargetLostAVertexOfOneTriangle", {false, true}, 3, 4, false, {1}},
    {"TargetLostTwoVertices", {false, false}, 2, 4, false, {0, 1, 2}},
    {"PreMeshLostAVertexRelative", {false, false}, 4, 3, false, {1}},
    {"PreMeshLostAVertexAbsolute", {false, true}, 4, 3, false, {1}},
    {"SameTopoIndexPastTarget", {true, true}, 2, 4, false, {2}},
    {"SameTopoIndexPastPreMeshRelative", {true, false}, 4, 2, false, {2}},
    {"SameTopoIndexPastPreMeshAbsolute", {true, true}, 4, 2, false, {2}},
    {"SameTopoReadsNoCorrespondence", {true, false}, 4, 4, true, {}},
};

class KeptPointsTest : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptPointsTest, PointsWithoutDataKeepTheirPositions) {
  const KeptCase& c = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  // Builds the correspondence from the full meshes; the changes below must come after it, or the
  // search would run on the changed inputs.
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));

  std::vector<double> points = kDeformedPoints;
  if (c.extraPoint) {
    points.insert(points.end(), kFourthPoint.begin(), kFourthPoint.end());
    ASSERT_TRUE(rig.session.setInputGeometry(
        rig.node, 0, cloud({0.25f, 0.75f, 0.5f, 0.3f}, {0.25f, 0.75f, 0.0f, 0.3f}, points), rig.error));
  }
  const quil::Mesh in = firstVertices(kInSquare, c.inVertices);
  const quil::Mesh pre = firstVertices(kPreSquare, c.preVertices);
  ASSERT_TRUE(rig.session.connectMesh(rig.node, "inMesh", in, rig.error)) << rig.error;
  ASSERT_TRUE(rig.session.connectMesh(rig.node, "preMesh", pre, rig.error)) << rig.error;
  ASSERT_TRUE(rig.setModes(c.mode.sameTopo, c.mode.absolute, 0.9f));
  // Drops the lines of the build, so that the checks below see only the second evaluation.
  rig.transcript.clear();

  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  // Empty weights count as 1 for every point. Kept points must be listed, because blending them
  // would read past the shortened positions or borrow the first binding.
  EXPECT_EQ(blendedAll(c.mode, 0.9f, {}, points, kKnownBindings, in.positions, pre.positions, c.kept),
            rig.session.outputPoints(rig.node, 0));
  const std::vector<std::string> infos = rig.infos();
  if (c.kept.empty()) {
    EXPECT_TRUE(infos.empty());
  } else {
    ASSERT_EQ(1u, infos.size());
    // The wording stays plural for a single point, and only this head is compared, not what
    // follows it.
    const std::string head = "quilMorph: " + std::to_string(c.kept.size()) + " points kept their positions: ";
    EXPECT_EQ(head, infos[0].substr(0, head.size()));
  }
  // No progress means that the changed inputs did not start another search.
  EXPECT_TRUE(rig.progress().empty());
}

INSTANTIATE_TEST_SUITE_P(AfterABuild, KeptPointsTest, testing::ValuesIn(kKeptCases),
                         [](const testing::TestParamInfo<KeptCase>& p) { return std::string(p.param.name); });

TEST(BoundNodeTest, NeedsNoUvsOnceBound) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));

  // Moved as well as stripped of UVs, so that output left over from the first evaluation could not
  // pass.
  quil::Mesh bareTarget = testmesh::moved(inSquare(), 0.5, 0.0, -1.0);
  bareTarget.faceUvs.clear();
  quil::Mesh bareDeformed = deformedThree();
  bareDeformed.faceUvs.clear();
  ASSERT_TRUE(rig.session.connectMesh(rig.node, "inMesh", bareTarget, rig.error)) << rig.error;
  ASSERT_TRUE(rig.session.setInputGeometry(rig.node, 0, bareDeformed, rig.error)) << rig.error;
  rig.transcript.clear();
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  // Covers every kind of line, not just infos: no search, no kept points, no complaint about the
  // lacking UVs.
  EXPECT_TRUE(rig.transcript.lines().empty());
  EXPECT_EQ(blendedAll({false, false}, 1.0f, {}, kDeformedPoints, kKnownBindings, bareTarget.positions, kPreSquare),
            rig.session.outputPoints(rig.node, 0));
}

}  // namespace
}  // namespace nodetest
