// Inputs a first build cannot use: one info line, a display it began is ended,
// the failure status, no point moved and nothing stored.
#include <gtest/gtest.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MPxDeformerNode.h>
#include <quilhost/hostAccess.h>

#include <functional>

#include "tests/node/knownBinding.h"
#include "node/quilMorphDeformer.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

quil::Mesh withoutUvSet(quil::Mesh m) {
  m.faceUvs.clear();
  return m;
}

quil::Mesh withUnmappedCorner(quil::Mesh m, size_t corner) {
  m.faceUvs[corner] = -1;
  return m;
}

// The deformed cloud with vertex 1's three corners unmapped.
quil::Mesh deformedVertexWithoutUv() {
  quil::Mesh m = deformedThree();
  for (size_t k = 3; k < 6; ++k) m.faceUvs[k] = -1;
  return m;
}

// The deformed cloud with a fourth point that no face uses.
quil::Mesh deformedPointInNoFace() {
  quil::Mesh m = deformedThree();
  m.positions.insert(m.positions.end(), {0.4, 0.4, 0.4});
  return m;
}

void dropMesh(Rig& rig, const MObject& attribute) {
  MDataBlock block = quilhost::HostAccess::dataBlock(*rig.session.userNode(rig.node));
  block.inputValue(attribute).set(MObject::kNullObj);
}

void dropInputGeometry(Rig& rig) {
  MDataBlock block = quilhost::HostAccess::dataBlock(*rig.session.userNode(rig.node));
  MArrayDataHandle inputs = block.outputArrayValue(MPxDeformerNode::input);
  inputs.jumpToElement(0);
  inputs.outputValue().child(MPxDeformerNode::inputGeom).set(MObject::kNullObj);
}

struct RefuseCase {
  const char* name;
  quil::Mesh (*in)();
  quil::Mesh (*deformed)();
  std::function<void(Rig&)> afterPrepare;  // runs between copying the input and deforming
  bool progressBegun;
};

void PrintTo(const RefuseCase& c, std::ostream* os) { *os << c.name; }

const RefuseCase kRefuseCases[] = {
    {"InMeshHoldsNoMesh", inSquare, deformedThree, [](Rig& r) { dropMesh(r, quilMorphDeformer::inMesh); }, false},
    {"PreMeshHoldsNoMesh", inSquare, deformedThree, [](Rig& r) { dropMesh(r, quilMorphDeformer::preMesh); }, false},
    {"InputHoldsNoMesh", inSquare, deformedThree, dropInputGeometry, true},
    {"InMeshWithoutVertices", [] { return quil::Mesh(); }, deformedThree, nullptr, true},
    {"InMeshWithoutUvSet", [] { return withoutUvSet(inSquare()); }, deformedThree, nullptr, true},
    {"InMeshVertexWithoutUv", [] { return withUnmappedCorner(inSquare(), 2); }, deformedThree, nullptr, true},
    {"DeformedMeshWithoutUvSet", inSquare, [] { return withoutUvSet(deformedThree()); }, nullptr, true},
    {"DeformedVertexWithoutUv", inSquare, deformedVertexWithoutUv, nullptr, true},
    {"DeformedPointInNoFace", inSquare, deformedPointInNoFace, nullptr, true},
};

class RefusedFirstBuildTest : public testing::TestWithParam<RefuseCase> {};

TEST_P(RefusedFirstBuildTest, SaysWhyAndChangesNothing) {
  const RefuseCase& c = GetParam();
  Rig rig(Registration::StaticClass);
  ASSERT_TRUE(rig.ready()) << rig.error;
  const quil::Mesh deformed = c.deformed();
  ASSERT_TRUE(rig.bind(preSquare(), c.in(), deformed)) << rig.error;
  ASSERT_TRUE(rig.session.prepareOutput(rig.node, 0));
  if (c.afterPrepare) c.afterPrepare(rig);

  EXPECT_EQ(MStatus::kFailure, rig.session.runDeform(rig.node, 0).statusCode());
  const std::vector<std::string> infos = rig.infos();
  ASSERT_EQ(1u, infos.size());
  EXPECT_EQ("quilMorph: ", infos[0].substr(0, 11));
  EXPECT_EQ(c.progressBegun ? shownProgress(0) : std::vector<std::string>(), rig.progress());
  EXPECT_TRUE(rig.stderrLines().empty());
  EXPECT_EQ(deformed.positions, rig.session.outputPoints(rig.node, 0));
  for (const char* attribute : kStoredAttributes) EXPECT_TRUE(rig.storedIndices(attribute).empty()) << attribute;
}

INSTANTIATE_TEST_SUITE_P(FirstBuild, RefusedFirstBuildTest, testing::ValuesIn(kRefuseCases),
                         [](const testing::TestParamInfo<RefuseCase>& p) { return std::string(p.param.name); });

TEST(RefusedFirstBuildTest, BuildsOnceTheInputIsUsable) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), withoutUvSet(inSquare()), deformedThree())) << rig.error;
  ASSERT_EQ(MStatus::kFailure, rig.session.evaluate(rig.node, 0).statusCode());
  ASSERT_TRUE(rig.session.connectMesh(rig.node, "inMesh", inSquare(), rig.error)) << rig.error;
  rig.transcript.clear();
  EXPECT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  EXPECT_EQ(shownProgress(1), rig.progress());
  EXPECT_TRUE(rig.infos().empty());
  EXPECT_EQ(storedForm(kKnownBindings)[1], rig.storedValues("pointsB"));
}

}  // namespace
}  // namespace nodetest
