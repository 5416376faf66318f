// Malformed lists never make the binder read past a list or bind to what does not exist: broken
// faces are skipped and the rest still binds.
#include "tests/bind/bindMeshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace quil::bind::test {
namespace {

constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// PRE: two unit quads side by side in UV and 3D (position = (u, v, 0)); face 0 covers
// u in [0, 1], face 1 covers u in [1, 2].
Mesh twoQuads() {
  // Vertices are numbered row by row, k = 3 * j + i, so vertex 5 is at (2, 1) and belongs to face
  // 1 alone. The faces share vertices 1 and 4.
  Mesh m;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 3; ++i) {
      addVertex(m, {static_cast<double>(i), static_cast<double>(j), 0.0}, static_cast<float>(i), static_cast<float>(j));
    }
  }
  addFace(m, {0, 1, 4, 3});
  addFace(m, {1, 2, 5, 4});
  return m;
}

// BASE: one triangle with a vertex inside each PRE quad and one on their shared edge.
Mesh probe() {
  // Vertex 0 is in the middle of face 0, and it is the one whose status the cases predict.
  Mesh m;
  addVertex(m, {0.5, 0.5, 0.0}, 0.5f, 0.5f);
  addVertex(m, {1.5, 0.5, 0.0}, 1.5f, 0.5f);
  addVertex(m, {1.0, 0.25, 0.0}, 1.0f, 0.25f);
  addFace(m, {0, 1, 2});
  return m;
}

// One way to damage the meshes and what must survive it; spoil may change either mesh in place.
struct BadCase {
  const char* name;
  std::function<void(Mesh& base, Mesh& pre)> spoil;
  // The status of BASE vertex 0 (in PRE face 0) afterwards, when it can still be told.
  std::optional<BindStatus> vertex0;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Corner 5 is the second corner of face 1, which owns corners 4 to 7, so a bad entry there leaves
// face 0 whole and vertex 0 InsideFace. Cutting faceUvs to 6 takes away the UVs of corners 6 and
// 7, and a count of 5 for face 1 asks for 4 + 5 = 9 corners of 8. With all u equal no face has any
// UV area, so NearestSurface is expected; with no PRE face at all, Unbound.
const BadCase kBadCases[] = {
    {"PreVertexIndexTooLarge", [](Mesh&, Mesh& pre) { pre.faceVertices[5] = 6; }, BindStatus::InsideFace},
    {"PreVertexIndexNegative", [](Mesh&, Mesh& pre) { pre.faceVertices[5] = -3; }, BindStatus::InsideFace},
    {"PreUvIndexTooLarge", [](Mesh&, Mesh& pre) { pre.faceUvs[5] = 6; }, BindStatus::InsideFace},
    {"PreUvIndexNegative", [](Mesh&, Mesh& pre) { pre.faceUvs[5] = -7; }, BindStatus::InsideFace},
    {"PreCornerWithoutUv", [](Mesh&, Mesh& pre) { pre.faceUvs[5] = -1; }, BindStatus::InsideFace},
    {"PreFaceUvsShort", [](Mesh&, Mesh& pre) { pre.faceUvs.resize(6); }, BindStatus::InsideFace},
    {"PreCountsPastCorners", [](Mesh&, Mesh& pre) { pre.faceCounts[1] = 5; }, BindStatus::InsideFace},
    {"PreCountHuge", [](Mesh&, Mesh& pre) { pre.faceCounts[1] = std::numeric_limits<std::int32_t>::max(); },
     BindStatus::InsideFace},
    {"PreCountNegative", [](Mesh&, Mesh& pre) { pre.faceCounts.insert(pre.faceCounts.begin(), -4); },
     BindStatus::InsideFace},
    {"PreFaceOfTwoCorners",
     [](Mesh&, Mesh& pre) {
       // The counts still add up to the 8 corners, but the last four now form two faces of two
       // corners, which span no area.
       pre.faceCounts = {4, 2, 2};
     },
     BindStatus::InsideFace},
    {"PreUvListsOfUnequalLength", [](Mesh&, Mesh& pre) { pre.v.resize(5); }, BindStatus::InsideFace},
    {"PreUvNotANumber", [](Mesh&, Mesh& pre) { pre.u[5] = kNaNf; }, BindStatus::InsideFace},
    {"PreUvInfinite", [](Mesh&, Mesh& pre) { pre.v[2] = std::numeric_limits<float>::infinity(); },
     BindStatus::InsideFace},
    {"PrePositionNotANumber", [](Mesh&, Mesh& pre) { pre.positions[3 * 5 + 1] = kNaN; }, BindStatus::InsideFace},
    {"PrePositionsCutShort", [](Mesh&, Mesh& pre) { pre.positions.resize(pre.positions.size() - 2); },
     BindStatus::InsideFace},
    {"PrePositionsHuge",
     [](Mesh&, Mesh& pre) {
       // The two x values are 2e308 apart, more than a double can hold, so their difference
       // overflows to infinity. PRE vertex 0 is a corner of face 0, so no status is predicted.
       pre.positions[0] = -1e308;
       pre.positions[3 * 5] = 1e308;
     },
     std::nullopt},
    {"PreAllCollapsed", [](Mesh&, Mesh& pre) { std::fill(pre.positions.begin(), pre.positions.end(), 1.0); },
     BindStatus::InsideFace},
    {"PreUvsCollapsed", [](Mesh&, Mesh& pre) { std::fill(pre.u.begin(), pre.u.end(), 0.5f); },
     BindStatus::NearestSurface},
    {"PreEmpty", [](Mesh&, Mesh& pre) { pre = Mesh{}; }, BindStatus::Unbound},
    {"PreWithoutFaces", [](Mesh&, Mesh& pre) { pre.faceCounts.clear(); }, BindStatus::Unbound},
    {"BaseVertexIndexTooLarge", [](Mesh& base, Mesh&) { base.faceVertices[2] = 3; }, std::nullopt},
    {"BaseUvIndexTooLarge", [](Mesh& base, Mesh&) { base.faceUvs[2] = 9; }, std::nullopt},
    {"BaseCountsPastCorners",
     [](Mesh& base, Mesh&) {
       // Two faces of 3 corners need 6 and only 3 exist; the first is whole, so vertex 0 keeps its
       // UV.
       base.faceCounts = {3, 3};
     },
     BindStatus::InsideFace},
    {"BaseUvNotANumber", [](Mesh& base, Mesh&) { base.u[0] = kNaNf; }, BindStatus::NearestSurface},
    {"BasePositionsCutShort", [](Mesh& base, Mesh&) { base.positions.resize(8); }, BindStatus::NearestSurface},
    {"BasePositionsHuge",
     [](Mesh& base, Mesh&) {
       // Index 0 is the x of vertex 0 and index 4 the y of vertex 1.
       base.positions[0] = 1e308;
       base.positions[4] = -1e308;
     },
     std::nullopt},
    {"BaseWithoutFaces", [](Mesh& base, Mesh&) { base.faceCounts.clear(); }, BindStatus::NearestSurface},
    {"BaseEmpty", [](Mesh& base, Mesh&) { base = Mesh{}; }, std::nullopt},
};

class BadInputTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadInputTest, SkipsWhatIsBrokenAndBindsTheRest) {
  const BadCase& c = GetParam();
  Mesh base = probe();
  Mesh pre = twoQuads();
  c.spoil(base, pre);
  // Shrink-wrapped copies, so that the sanitizer sees any read past the end.
  for (auto* list :
       {&base.faceCounts, &base.faceVertices, &base.faceUvs, &pre.faceCounts, &pre.faceVertices, &pre.faceUvs}) {
    list->shrink_to_fit();
  }
  // A separate loop because these lists hold floats, and one braced list takes a single pointer
  // type.
  for (auto* list : {&base.u, &base.v, &pre.u, &pre.v}) {
    list->shrink_to_fit();
  }
  base.positions.shrink_to_fit();
  pre.positions.shrink_to_fit();
  FaceBindOptions options;
  options.maxDistance = 10.0;
  const std::vector<PointBinding> bindings = bindToFaces(base, pre, options);
  expectWellFormed(base, pre, bindings);
  // Cases without a prediction are checked for well-formed bindings only.
  if (c.vertex0) {
    // A fatal failure inside expectWellFormed ends only that function, so emptiness is checked
    // here before bindings[0] is read.
    ASSERT_FALSE(bindings.empty());
    EXPECT_EQ(*c.vertex0, bindings[0].status);
  }
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Lists, BadInputTest, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& c) { return c.param.name; });

}  // namespace
}  // namespace quil::bind::test
