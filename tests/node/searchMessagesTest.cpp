// Points the search cannot place: two info lines each, counted per first build,
// and the fallback correspondence stored and blended like any other.
#include <gtest/gtest.h>

#include "tests/node/expectedBlend.h"
#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

// Point 0 lies inside a triangle; points 1 and 2 lie on the diagonal, inside none.
const std::vector<float> kDiagonalU = {0.25f, 0.5f, 0.5f};
const std::vector<float> kDiagonalV = {0.25f, 0.5f, 0.5f};
const std::vector<Binding> kDiagonalBindings = {
    {0, 1, 2, 0.5f, 0.25f, 0.25f}, {0, 1, 2, 1.0f, 0.0f, 0.0f}, {0, 1, 2, 1.0f, 0.0f, 0.0f}};
const std::vector<std::string> kTwoFailures = {"Not inside---1-----at---50", "\nFails:  1",
                                               "Not inside---2-----at---50", "\nFails:  2"};

TEST(SearchMessagesTest, EachFailedPointShowsTwoLinesAndIsCounted) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), cloud(kDiagonalU, kDiagonalV, kDeformedPoints))) << rig.error;
  ASSERT_TRUE(rig.setModes(false, true));
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_EQ(kTwoFailures, rig.infos());
  EXPECT_EQ(shownProgress(1), rig.progress());

  const auto stored = storedForm(kDiagonalBindings);
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(stored[k], rig.storedValues(kStoredAttributes[k])) << kStoredAttributes[k];
  // A failed point follows vertex A alone.
  EXPECT_EQ(blendedAll({false, true}, 1.0f, {}, kDeformedPoints, kDiagonalBindings, kInSquare, kPreSquare),
            rig.session.outputPoints(rig.node, 0));

  rig.transcript.clear();
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  EXPECT_TRUE(rig.infos().empty());
}

TEST(SearchMessagesTest, CountStartsAgainWithTheNextFirstBuild) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), cloud(kDiagonalU, kDiagonalV, kDeformedPoints))) << rig.error;
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  ASSERT_EQ(kTwoFailures, rig.infos());

  MObject second = rig.another();
  ASSERT_FALSE(second.isNull()) << rig.error;
  ASSERT_TRUE(rig.session.connectMesh(second, "preMesh", preSquare(), rig.error));
  ASSERT_TRUE(rig.session.connectMesh(second, "inMesh", inSquare(), rig.error));
  ASSERT_TRUE(rig.session.setInputGeometry(second, 0, cloud(kDiagonalU, kDiagonalV, kDeformedPoints), rig.error));
  rig.transcript.clear();
  ASSERT_TRUE(rig.session.evaluate(second, 0));
  EXPECT_EQ(kTwoFailures, rig.infos());
}

}  // namespace
}  // namespace nodetest
