// An affine change of PRE is carried exactly onto any BASE whose vertices lie on PRE's surface:
// the bound point of each vertex is the vertex itself, and blending is linear in PRE's points.
// The surfaces: a folded sheet of planar quads, a cube of six UV islands (seams at every edge),
// and a mirrored sheet whose halves share one UV layout (stacked shells); by each binder.
#include "bind/surfaceBinding.h"
#include "tests/bind/bindMeshes.h"

#include "node/blendPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace quil::bind::test {
namespace {

// The map p -> m * p + t, with m stored by rows; name becomes part of the test's name.
struct Affine {
  const char* name;
  std::array<std::array<double, 3>, 3> m;
  Vec3 t;
  Vec3 apply(const Vec3& p) const {
    Vec3 r{};
    for (int i = 0; i < 3; ++i) {
      r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + t[i];
    }
    return r;
  }
};

// Defined ahead of kAffines, whose rotations read them: within one source file, such globals are
// initialised in order of definition.
const double kC = std::cos(0.7), kS = std::sin(0.7);

const Affine kAffines[] = {
    {"Translation", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0.3, -1.2, 2.5}},
    {"UniformScale", {{{1.7, 0, 0}, {0, 1.7, 0}, {0, 0, 1.7}}}, {0, 0, 0}},
    {"AxisScale", {{{0.5, 0, 0}, {0, 2.0, 0}, {0, 0, 3.0}}}, {0, 0, 0}},
    {"Shear", {{{1, 0.6, 0}, {0, 1, 0}, {0.4, 0, 1}}}, {0, 0, 0}},
    {"Rotation", {{{kC, -kS, 0}, {kS, kC, 0}, {0, 0, 1}}}, {0, 0, 0}},
    {"RotationAboutTilt", {{{kC, 0, kS}, {0, 1, 0}, {-kS, 0, kC}}}, {0.1, 0.2, 0.3}},
    {"General", {{{1.2, 0.3, -0.1}, {-0.2, 0.9, 0.4}, {0.5, 0.1, 1.4}}}, {-0.5, 0.25, 1.0}},
};

// GoogleTest looks for PrintTo when it prints a parameter, so a failure shows the name instead of
// raw bytes.
void PrintTo(const Affine& a, std::ostream* os) { *os << a.name; }

// Meshes are made by plain functions, so each test builds its own and none is shared.
struct Surface {
  const char* name;
  Mesh (*pre)();
  Mesh (*base)();
};

void PrintTo(const Surface& s, std::ostream* os) { *os << s.name; }

// BASE vertices come from the same formulas as PRE's, so they lie on its surface up to rounding.
// The cube pairs 1 quad per face with 36, and MirroredSheet().base(9) has 10 rows of 19 vertices.
const Surface kSurfaces[] = {
    {"Sheet", [] { return FoldedSheet().pre(); }, [] { return FoldedSheet().base(23, 7); }},
    {"Cube", [] { return islandCube(1); }, [] { return islandCube(6); }},
    {"MirroredSheet", [] { return MirroredSheet().pre(); }, [] { return MirroredSheet().base(9); }},
};

// The binders that must reproduce affine changes.
struct Binder {
  const char* name;
  std::vector<PointBinding> (*bind)(const Mesh&, const Mesh&, const FaceBindOptions&);
};

void PrintTo(const Binder& b, std::ostream* os) { *os << b.name; }

const Binder kBinders[] = {{"Faces", bindToFaces},
                           {"Surface", [](const Mesh& base, const Mesh& pre, const FaceBindOptions& options) {
                              // The lambda gives the call the exact signature the bind pointer
                              // needs.
                              return bindToSurface(base, pre, options);
                            }}};

BlendVector asBlend(const Vec3& p) { return {p[0], p[1], p[2]}; }

using AffineCase = std::tuple<Binder, Surface, Affine, bool>;

class AffineReproductionTest : public testing::TestWithParam<AffineCase> {};

TEST_P(AffineReproductionTest, IsReproduced) {
  const auto& [binder, surface, affine, absolute] = GetParam();
  const Mesh pre = surface.pre();
  const Mesh base = surface.base();
  // Only positions differ between target and pre, so vertex indices found on pre name the same
  // corners in target.
  Mesh target = pre;
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(pre.vertexCount()); ++k) {
    const Vec3 p = affine.apply(vertexOf(pre, k));
    std::copy(p.begin(), p.end(), target.positions.begin() + 3 * k);
  }

  // The binder sees the unmoved meshes only; target comes in later, at blending.
  const std::vector<PointBinding> bindings = binder.bind(base, pre, {});
  expectWellFormed(base, pre, bindings);

  // The tolerance scales with the longest move of any BASE vertex. Translation moves each by
  // sqrt(0.09 + 1.44 + 6.25), about 2.79, which allows an error of about 2.8e-5.
  double largestChange = 0.0;
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(base.vertexCount()); ++k) {
    const Vec3 p = vertexOf(base, k);
    largestChange = std::max(largestChange, distance(affine.apply(p), p));
  }
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(base.vertexCount()); ++k) {
    const PointBinding& b = bindings[k];
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k);
    // Must end the test on failure, since an unbound vertex has indices of -1, which vertexOf
    // would turn into a huge offset.
    ASSERT_TRUE(b.status == BindStatus::InsideFace || b.status == BindStatus::ResolvedByPosition);
    EXPECT_EQ(0.0f, b.uvGap);
    BlendSource source;
    source.inA = asBlend(vertexOf(target, b.a));
    source.inB = asBlend(vertexOf(target, b.b));
    source.inC = asBlend(vertexOf(target, b.c));
    source.preA = asBlend(vertexOf(pre, b.a));
    source.preB = asBlend(vertexOf(pre, b.b));
    source.preC = asBlend(vertexOf(pre, b.c));
    source.alpha = b.wa;
    source.beta = b.wb;
    source.gamma = b.wc;
    const Vec3 p = vertexOf(base, k);
    // Absolute and relative blending are held to the same expected point, p under the affine map.
    const BlendVector moved = blendPoint(false, absolute, 1.0f, 1.0f, asBlend(p), source);
    EXPECT_LE(distance({moved.x, moved.y, moved.z}, affine.apply(p)), 1e-5 * largestChange);
  }
}

// 2 binders, 3 surfaces, 7 changes and both flag values make 84 tests, with names such as
// FacesSheetTranslationRelative.
INSTANTIATE_TEST_SUITE_P(Changes, AffineReproductionTest,
                         testing::Combine(testing::ValuesIn(kBinders), testing::ValuesIn(kSurfaces),
                                          testing::ValuesIn(kAffines), testing::Bool()),
                         [](const testing::TestParamInfo<AffineCase>& p) {
                           return std::string(std::get<0>(p.param).name) + std::get<1>(p.param).name +
                                  std::get<2>(p.param).name + (std::get<3>(p.param) ? "Absolute" : "Relative");
                         });

}  // namespace
}  // namespace quil::bind::test
