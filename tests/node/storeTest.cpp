// The stored correspondence: written by a first build, loaded by a node that
// has only the stored attributes, and missing pieces never lending a point
// another point's data.
#include <gtest/gtest.h>

#include "tests/node/expectedBlend.h"
#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

using Columns = std::vector<std::vector<double>>;
using Logical = std::vector<std::vector<uint32_t>>;

// Builds the logical indices of a gapless store: one identical list for each of the six stored
// attributes, so consecutive(3) is six times {0, 1, 2}.
Logical consecutive(size_t count) {
  std::vector<uint32_t> indices;
  for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
  return Logical(6, indices);
}

// Does for any node what rig.bind does for the rig's own. It stops at the first refusal and leaves
// the reason in rig.error.
bool bindNode(Rig& rig, const MObject& node, const quil::Mesh& pre, const quil::Mesh& in, const quil::Mesh& deformed) {
  return rig.session.connectMesh(node, "preMesh", pre, rig.error) &&
         rig.session.connectMesh(node, "inMesh", in, rig.error) &&
         rig.session.setInputGeometry(node, 0, deformed, rig.error);
}

// The outer order is that of kStoredAttributes: 0 to 2 are pointsA to pointsC, 3 to 5 are weightsA
// to weightsC. Each index list must be as long as its value list. A failure leaves the earlier
// attributes written.
bool store(Rig& rig, const MObject& node, const Logical& logical, const Columns& values) {
  for (size_t k = 0; k < 6; ++k) {
    if (!rig.session.setArray(node, kStoredAttributes[k], logical[k], values[k])) return false;
  }
  return true;
}

// Uses the same column order as store and storedForm, so the result can be written to another node
// or compared directly.
Columns storedColumns(const Rig& rig, const MObject& node) {
  Columns columns;
  for (const char* attribute : kStoredAttributes) columns.push_back(rig.storedValues(node, attribute));
  return columns;
}

TEST(StoreTest, FirstBuildStoresOneElementPerPoint) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(consecutive(3)[k], rig.storedIndices(kStoredAttributes[k])) << kStoredAttributes[k];
  }
  EXPECT_EQ(storedForm(kKnownBindings), storedColumns(rig, rig.node));
}

TEST(StoreTest, NodeWithOnlyTheStoredAttributesLoadsThemAndMatchesBitForBit) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  // The restored node gets the same envelope and painted weights below, while its two switches
  // stay at their default of off, matching the false values here.
  ASSERT_TRUE(rig.setModes(false, false, 0.85f));
  ASSERT_TRUE(rig.session.paintWeights(rig.node, 0, {0.3f, 1.0f, 0.6f}));
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  const std::vector<double> built = rig.session.outputPoints(rig.node, 0);

  MObject restored = rig.another();
  ASSERT_FALSE(restored.isNull()) << rig.error;
  // The arrays must be in place before the first evaluation, since that is when the node either
  // loads them or searches afresh.
  ASSERT_TRUE(store(rig, restored, consecutive(3), storedColumns(rig, rig.node)));
  ASSERT_TRUE(bindNode(rig, restored, preSquare(), inSquare(), deformedThree())) << rig.error;
  ASSERT_TRUE(rig.session.setNumber(restored, "envelope", 0.85));
  ASSERT_TRUE(rig.session.paintWeights(restored, 0, {0.3f, 1.0f, 0.6f}));
  rig.transcript.clear();
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(restored, 0).statusCode());
  EXPECT_EQ(loadingLines(), rig.infos());
  // Progress is shown by a search, so its absence together with the loading lines proves that the
  // correspondence was read back.
  EXPECT_TRUE(rig.progress().empty());
  // Exact equality is intended: loaded bindings must feed the blend the very same numbers as built
  // ones.
  EXPECT_EQ(built, rig.session.outputPoints(restored, 0));

  rig.transcript.clear();
  // A second run is silent, so the node keeps what it loaded and does not read the arrays again.
  ASSERT_TRUE(rig.session.evaluate(restored, 0));
  EXPECT_TRUE(rig.transcript.lines().empty());
}

TEST(StoreTest, TargetIndicesAbove32767SurviveTheRoundTrip) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  // 200 x 165 = 33000 target vertices; the points sit near the last ones.
  const quil::Mesh target = testmesh::grid(199, 164);
  // With 200 vertices in a row, u 0.9975 falls at column 198.5 and v 0.9985 at row 163.75, so the
  // cell starts at vertex 163 * 200 + 198 = 32798, already past 32767.
  const quil::Mesh deformed = cloud({0.9975f, 0.991f, 0.996f}, {0.9985f, 0.9975f, 0.9991f}, kDeformedPoints);
  ASSERT_TRUE(rig.bind(target, testmesh::moved(target, 0.0, 0.0, 1.0), deformed)) << rig.error;
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  const std::vector<double> built = rig.session.outputPoints(rig.node, 0);
  const Columns stored = storedColumns(rig, rig.node);
  for (size_t k = 0; k < 3; ++k) {
    for (double index : stored[k]) {
      // The lower bound makes sure the case is really exercised, and the upper one that the index
      // is still a target vertex. Cut to 16 bits, 32798 would come back as -32738.
      EXPECT_LT(32767.0, index) << kStoredAttributes[k];
      EXPECT_GT(33000.0, index) << kStoredAttributes[k];
    }
  }
  // Visits the z components only. The target moves by 1 in z as a whole, so each point must rise
  // by 1 whichever triangle it follows.
  for (size_t i = 2; i < built.size(); i += 3) EXPECT_NEAR(kDeformedPoints[i] + 1.0, built[i], 1e-6);

  MObject restored = rig.another();
  ASSERT_TRUE(store(rig, restored, consecutive(3), stored));
  ASSERT_TRUE(bindNode(rig, restored, target, testmesh::moved(target, 0.0, 0.0, 1.0), deformed)) << rig.error;
  rig.transcript.clear();
  ASSERT_TRUE(rig.session.evaluate(restored, 0));
  EXPECT_EQ(loadingLines(), rig.infos());
  EXPECT_EQ(built, rig.session.outputPoints(restored, 0));
  // Loading must leave the stored arrays as it found them.
  EXPECT_EQ(stored, storedColumns(rig, restored));
}

// A store with a defect, given as parallel index and value lists, and the points that must then
// stay where they are.
struct MissingCase {
  const char* name;
  Logical logical;
  Columns values;
  std::vector<size_t> kept;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

// Changes one value and keeps all elements, for stores that are complete but hold an unusable
// index.
Columns knownWith(size_t attribute, size_t point, double value) {
  Columns c = storedForm(kKnownBindings);
  c[attribute][point] = value;
  return c;
}

// Pair this with consecutiveWithout using the same arguments, or the index and value lists differ
// in length.
Columns knownWithout(size_t attribute, size_t point) {
  Columns c = storedForm(kKnownBindings);
  c[attribute].erase(c[attribute].begin() + static_cast<std::ptrdiff_t>(point));
  return c;
}

// The later elements keep their logical index. Without point 1 the list is {0, 2}, so a reader
// going by position instead of index would give point 1 the data of point 2.
Logical consecutiveWithout(size_t attribute, size_t point) {
  Logical l = consecutive(3);
  l[attribute].erase(l[attribute].begin() + static_cast<std::ptrdiff_t>(point));
  return l;
}

// The target has four vertices, 0 to 3, so 4 is the first index past it. Each damaged row harms
// one element of one attribute, and just that point may stay put; the last row is the undamaged
// control.
const MissingCase kMissingCases[] = {
    {"ShortWeightsA", consecutiveWithout(3, 2), knownWithout(3, 2), {2}},
    {"ShortWeightsC", consecutiveWithout(5, 2), knownWithout(5, 2), {2}},
    {"ShortPointsA", consecutiveWithout(0, 2), knownWithout(0, 2), {2}},
    {"ShortPointsC", consecutiveWithout(2, 2), knownWithout(2, 2), {2}},
    // A point list reaches the largest stored index: a gap costs only its own point.
    {"GapInPointsB", consecutiveWithout(1, 1), knownWithout(1, 1), {1}},
    {"GapInWeightsB", consecutiveWithout(4, 1), knownWithout(4, 1), {1}},
    {"GapAtTheStartOfPointsA", consecutiveWithout(0, 0), knownWithout(0, 0), {0}},
    {"IndexPastTheTarget", consecutive(3), knownWith(2, 0, 4.0), {0}},
    {"NegativeIndex", consecutive(3), knownWith(1, 1, -1.0), {1}},
    {"NothingMissing", consecutive(3), storedForm(kKnownBindings), {}},
};

class MissingStoredDataTest : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingStoredDataTest, PointWithoutItsOwnDataKeepsItsPosition) {
  const MissingCase& c = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(store(rig, rig.node, c.logical, c.values));
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  ASSERT_TRUE(rig.setModes(false, true));
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  // Even an incomplete store counts as loaded: the gaps do not start a search.
  EXPECT_TRUE(rig.progress().empty());
  EXPECT_EQ(blendedAll({false, true}, 1.0f, {}, kDeformedPoints, kKnownBindings, kInSquare, kPreSquare, c.kept),
            rig.session.outputPoints(rig.node, 0));

  std::vector<std::string> expectedInfos = loadingLines();
  const std::vector<std::string> infos = rig.infos();
  // Six loading lines plus one summary make seven. Only the summary's head is fixed, for instance
  // "quilMorph: 1 points kept their positions: "; its tail is copied from the actual line so that
  // the full comparison below still covers the order and number of lines.
  if (!c.kept.empty()) {
    const std::string head = "quilMorph: " + std::to_string(c.kept.size()) + " points kept their positions: ";
    ASSERT_EQ(7u, infos.size());
    EXPECT_EQ(head, infos.back().substr(0, head.size()));
    expectedInfos.push_back(infos.back());
  }
  EXPECT_EQ(expectedInfos, infos);
  // The gaps stay gaps: the node does not repair or fill the store while loading.
  EXPECT_EQ(c.values, storedColumns(rig, rig.node));
}

INSTANTIATE_TEST_SUITE_P(Load, MissingStoredDataTest, testing::ValuesIn(kMissingCases),
                         [](const testing::TestParamInfo<MissingCase>& p) { return std::string(p.param.name); });

// With pointsA empty the five other arrays are read, then a full search runs, and its bindings
// alone must decide the result.
TEST(StoreTest, PartialLoadIsDiscardedBeforeTheFirstBuild) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  // Stale data everywhere but pointsA: none of it may bind a point.
  const std::vector<double> stale = {3.0, 3.0, 3.0, 3.0, 3.0};
  // Five elements for three points, so that the leftovers can be told from what the build writes.
  // The stale index 3 is a valid target vertex, so using it would move points instead of being
  // rejected.
  const std::vector<uint32_t> five = {0, 1, 2, 3, 4};
  ASSERT_TRUE(rig.session.setArray(rig.node, "pointsB", five, stale));
  ASSERT_TRUE(rig.session.setArray(rig.node, "pointsC", five, stale));
  for (const char* weights : {"weightsA", "weightsB", "weightsC"}) {
    ASSERT_TRUE(rig.session.setArray(rig.node, weights, five, {0.125, 0.125, 0.125, 0.125, 0.125}));
  }
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  ASSERT_TRUE(rig.setModes(false, true));
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());

  const std::vector<std::string> loaded = {"Reading pointsB..", "Reading pointsC..", "Reading Lengths..",
                                           "Reading Lengths..", "Reading Lengths.."};
  EXPECT_EQ(loaded, rig.infos());
  // Progress appears here although arrays were read, which marks the switch from loading to a
  // first build.
  EXPECT_EQ(shownProgress(1), rig.progress());
  EXPECT_EQ(blendedAll({false, true}, 1.0f, {}, kDeformedPoints, kKnownBindings, kInSquare, kPreSquare),
            rig.session.outputPoints(rig.node, 0));
  const Columns known = storedForm(kKnownBindings);
  EXPECT_EQ(known[0], rig.storedValues("pointsA"));
  // The build overwrites elements 0 to 2 and leaves 3 and 4 with their old values; it does not
  // shrink the arrays.
  EXPECT_EQ((std::vector<double>{known[1][0], known[1][1], known[1][2], 3.0, 3.0}), rig.storedValues("pointsB"));
  EXPECT_EQ((std::vector<double>{known[5][0], known[5][1], known[5][2], 0.125, 0.125}), rig.storedValues("weightsC"));
}

}  // namespace
}  // namespace nodetest
