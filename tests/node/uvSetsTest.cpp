// A mesh with several UV sets is matched by its first set, the host's default:
// a further set changes nothing, and the same sets in the other order do.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

// The mesh with a second set "flipped": its UVs are the first set's mirrored in u, and each corner names
// them from the other end of the list; so both its UVs and its indices give every vertex another place.
quil::Mesh withFlippedSet(quil::Mesh m) {
  quil::UvSet set{"flipped", {}, m.v, {}};
  for (float u : m.u) set.u.push_back(1.0f - u);
  const int32_t last = static_cast<int32_t>(m.u.size()) - 1;
  for (int32_t uv : m.faceUvs) set.faceUvs.push_back(uv < 0 ? uv : last - uv);
  m.moreUvSets.push_back(std::move(set));
  return m;
}

// The mesh's first two sets in the other order.
quil::Mesh swapped(quil::Mesh m) {
  quil::UvSet& second = m.moreUvSets.front();
  std::swap(m.uvSetName, second.name);
  std::swap(m.u, second.u);
  std::swap(m.v, second.v);
  std::swap(m.faceUvs, second.faceUvs);
  return m;
}

struct Outcome {
  std::vector<std::vector<double>> stored;
  std::vector<double> points;
};

Outcome bindAndRun(const quil::Mesh& in, const quil::Mesh& deformed) {
  Outcome run;
  Rig rig;
  EXPECT_TRUE(rig.ready()) << rig.error;
  EXPECT_TRUE(rig.bind(preSquare(), in, deformed)) << rig.error;
  EXPECT_TRUE(rig.session.evaluate(rig.node, 0));
  for (const char* attribute : kStoredAttributes) run.stored.push_back(rig.storedValues(attribute));
  run.points = rig.session.outputPoints(rig.node, 0);
  return run;
}

struct SetsCase {
  const char* name;
  bool inMeshHasTwo;
  bool deformedHasTwo;
};

void PrintTo(const SetsCase& c, std::ostream* os) { *os << c.name; }

class UvSetsTest : public testing::TestWithParam<SetsCase> {
 protected:
  quil::Mesh in(bool twoSets) const { return twoSets ? withFlippedSet(inSquare()) : inSquare(); }
  quil::Mesh deformed(bool twoSets) const { return twoSets ? withFlippedSet(deformedThree()) : deformedThree(); }
};

TEST_P(UvSetsTest, FirstSetBinds) {
  const Outcome run = bindAndRun(in(GetParam().inMeshHasTwo), deformed(GetParam().deformedHasTwo));
  const Outcome firstOnly = bindAndRun(inSquare(), deformedThree());
  EXPECT_EQ(storedForm(kKnownBindings), firstOnly.stored);
  EXPECT_EQ(firstOnly.stored, run.stored);
  EXPECT_EQ(firstOnly.points, run.points);
}

TEST_P(UvSetsTest, SwappedSetsBindOtherwise) {
  quil::Mesh swappedIn = in(GetParam().inMeshHasTwo);
  if (GetParam().inMeshHasTwo) swappedIn = swapped(swappedIn);
  quil::Mesh swappedDeformed = deformed(GetParam().deformedHasTwo);
  if (GetParam().deformedHasTwo) swappedDeformed = swapped(swappedDeformed);
  const Outcome run = bindAndRun(swappedIn, swappedDeformed);
  EXPECT_NE(storedForm(kKnownBindings), run.stored);
}

// The first set leaves a corner without a UV that the second maps: the first set's gap refuses the mesh.
TEST(UvSetsRefusalTest, GapInTheFirstSetRefusesTheMesh) {
  quil::Mesh in = withFlippedSet(inSquare());
  in.faceUvs[2] = -1;  // vertex 3's only corner
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), in, deformedThree())) << rig.error;
  EXPECT_FALSE(rig.session.evaluate(rig.node, 0));
  EXPECT_EQ((std::vector<std::string>{"quilMorph: inMesh vertex 3 has no UV in set map1, no point was moved"}),
            rig.infos());
}

INSTANTIATE_TEST_SUITE_P(Meshes, UvSetsTest,
                         testing::Values(SetsCase{"InMesh", true, false}, SetsCase{"Deformed", false, true},
                                         SetsCase{"Both", true, true}),
                         [](const testing::TestParamInfo<SetsCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace nodetest
