// The surface binder: UV finds the place, 3D pins it. Fixtures whose nearest point is known: BASE
// on PRE's surface with UVs off by up to half an edge, sheets near in 3D but apart along the
// surface, a BASE of other proportions, seams, points outside every face or without UVs, and
// coordinates out of all scale.
#include "bind/surfaceBinding.h"
#include "tests/bind/surfaceMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace quil::bind::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Vec3 wavy(double s, double t) { return {s, t, 0.3 * std::sin(3.0 * s) * std::cos(2.0 * t)}; }
std::array<float, 2> plainUv(double s, double t) { return {static_cast<float>(s), static_cast<float>(t)}; }

// PRE: a wavy sheet of 8 x 8 cells over UV [0, 1]^2.
Mesh wavySheet() {
  Mesh m;
  addSheet(m, 8, wavy, plainUv);
  return m;
}

// A random point of a random triangle of PRE.
SurfacePoint randomPointOn(const Mesh& pre, std::mt19937& rng) {
  std::uniform_int_distribution<std::size_t> face(0, pre.faceCounts.size() - 1);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const std::size_t f = face(rng);
  double wa = unit(rng), wb = unit(rng);
  if (wa + wb > 1.0) {
    wa = 1.0 - wa, wb = 1.0 - wb;
  }
  return pointOn(pre, pre.faceVertices[3 * f], pre.faceVertices[3 * f + 1], pre.faceVertices[3 * f + 2], wa, wb);
}

// PRE's cells per side, and how far off BASE's UVs are, in PRE's edges.
struct OffUvCase {
  const char* name;
  int cells;
  double edgesOff;
};

void PrintTo(const OffUvCase& c, std::ostream* os) { *os << c.name; }

const OffUvCase kOffUvs[] = {{"HalfAnEdge", 8, 0.5}, {"SeveralSmallFaces", 32, 2.5}};

class OffUvTest : public testing::TestWithParam<OffUvCase> {};

TEST_P(OffUvTest, PointsOnTheSurfaceBindToThemselves) {
  Mesh pre;
  addSheet(pre, GetParam().cells, wavy, plainUv);
  Mesh base;
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> angle(0.0, 6.283185307179586),
      length(0.0, GetParam().edgesOff / GetParam().cells);
  for (int k = 0; k < 300; ++k) {
    const SurfacePoint s = randomPointOn(pre, rng);
    const double a = angle(rng), l = length(rng);
    addPoint(base, s.p, std::clamp(static_cast<float>(s.u + l * std::cos(a)), 0.0f, 1.0f),
             std::clamp(static_cast<float>(s.v + l * std::sin(a)), 0.0f, 1.0f));
  }
  SurfaceCheck check;
  const std::vector<PointBinding> bindings = bindToSurface(base, pre, {}, check);
  const std::vector<PointBinding> places = bindToFaces(base, pre, {});
  expectWellFormed(base, pre, bindings);
  EXPECT_TRUE(check.onSurface);
  int moved = 0;
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(base.vertexCount()); ++k) {
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k);
    const PointBinding& b = bindings[k];
    EXPECT_NEAR(0.0, distance(boundPoint(pre, b), vertexOf(base, k)), 1e-6);
    EXPECT_NEAR(b.distance, distance(boundPoint(pre, b), vertexOf(base, k)), 1e-12);
    EXPECT_EQ(places[k].status, b.status);
    EXPECT_NEAR(b.surfaceShift, distance(boundPoint(pre, b), boundPoint(pre, places[k])), 1e-9);
    moved += places[k].distance > 1e-3 ? 1 : 0;
  }
  EXPECT_GT(moved, 200) << "the UVs must place most points off their positions";
}

INSTANTIATE_TEST_SUITE_P(Uvs, OffUvTest, testing::ValuesIn(kOffUvs),
                         [](const testing::TestParamInfo<OffUvCase>& p) { return std::string(p.param.name); });

// A layout with sheets near one another in 3D; every BASE point has its expected bound point.
struct Layered {
  Mesh pre, base;
  std::vector<Vec3> expected;
};

struct LayeredCase {
  const char* name;
  Layered (*make)();
};

void PrintTo(const LayeredCase& c, std::ostream* os) { *os << c.name; }

constexpr double kGap = 0.05;  // between the sheets; PRE's edges are 0.1 to 0.25

// Points on a flat sheet at height z, moved off it by `off` (toward the other sheet), their UVs
// from `uv` at the point, off by up to `jitter` in V.
void addOffPoints(Layered& l, double z, double off, double x0, double x1,
                  const std::function<std::array<float, 2>(double, double)>& uv, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> x(x0, x1), y(0.1, 0.9), jitter(-0.02, 0.02);
  for (int k = 0; k < 60; ++k) {
    const double px = x(rng), py = y(rng);
    const auto [u, v] = uv(px, py);
    addPoint(l.base, {px, py, z + off}, u, static_cast<float>(v + jitter(rng)));
    l.expected.push_back({px, py, z});
  }
}

// Two flat sheets kGap apart, in two UV islands, sharing no vertex: BASE 0.8 of the gap off
// each toward the other, so that the other sheet is nearer in 3D.
Layered twoIslands() {
  Layered l;
  auto lowUv = [](double s, double t) { return std::array<float, 2>{static_cast<float>(0.45 * s), float(t)}; };
  auto highUv = [](double s, double t) { return std::array<float, 2>{static_cast<float>(0.55 + 0.45 * s), float(t)}; };
  addSheet(
      l.pre, 4,
      [](double s, double t) {
        return Vec3{s, t, 0.0};
      },
      lowUv);
  addSheet(
      l.pre, 4,
      [](double s, double t) {
        return Vec3{s, t, kGap};
      },
      highUv);
  addOffPoints(l, 0.0, 0.8 * kGap, 0.05, 0.95, lowUv, 1);
  addOffPoints(l, kGap, -0.8 * kGap, 0.05, 0.95, highUv, 2);
  return l;
}

// Two shells kGap apart laid over one another in UV: each BASE point 0.45 of the gap off its own.
Layered stackedShells() {
  Layered l;
  addSheet(
      l.pre, 4,
      [](double s, double t) {
        return Vec3{s, t, 0.0};
      },
      plainUv);
  addSheet(
      l.pre, 4,
      [](double s, double t) {
        return Vec3{s, t, kGap};
      },
      plainUv);
  addOffPoints(l, 0.0, 0.45 * kGap, 0.05, 0.95, plainUv, 3);
  addOffPoints(l, kGap, -0.45 * kGap, 0.05, 0.95, plainUv, 4);
  return l;
}

// One sheet folded back over itself at x = 1: a lower layer (z = 0) for s up to 0.45, the fold,
// an upper one (z = kGap) from s = 0.55 on. BASE 0.8 of the gap off each layer toward the other,
// farther from the fold than the search reaches.
Layered fold() {
  Layered l;
  auto at = [](double s, double t) {
    if (s <= 0.45) return Vec3{s / 0.45, t, 0.0};
    if (s >= 0.55) return Vec3{(1.0 - s) / 0.45, t, kGap};
    return Vec3{1.0, t, kGap * (s - 0.45) / 0.1};
  };
  addSheet(l.pre, 20, 4, at, plainUv);
  addOffPoints(
      l, 0.0, 0.8 * kGap, 0.05, 0.6, [](double x, double y) { return plainUv(0.45 * x, y); }, 5);
  addOffPoints(
      l, kGap, -0.8 * kGap, 0.05, 0.6, [](double x, double y) { return plainUv(1.0 - 0.45 * x, y); }, 6);
  return l;
}

const LayeredCase kLayered[] = {{"TwoIslands", twoIslands}, {"StackedShells", stackedShells}, {"Fold", fold}};

class LayeredTest : public testing::TestWithParam<LayeredCase> {};

TEST_P(LayeredTest, EachPointBindsToItsOwnSheet) {
  const Layered l = GetParam().make();
  const std::vector<PointBinding> bindings = bindToSurface(l.base, l.pre, {});
  expectWellFormed(l.base, l.pre, bindings);
  for (std::size_t k = 0; k < bindings.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k);
    EXPECT_NEAR(0.0, distance(boundPoint(l.pre, bindings[k]), l.expected[k]), 1e-6)
        << bindings[k].distance << " " << bindings[k].surfaceShift << " " << static_cast<int>(bindings[k].status)
        << " at " << l.base.positions[3 * k] << " " << l.base.positions[3 * k + 1] << " uv " << l.base.u[k] << " "
        << l.base.v[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, LayeredTest, testing::ValuesIn(kLayered),
                         [](const testing::TestParamInfo<LayeredCase>& p) { return std::string(p.param.name); });

void expectSame(const std::vector<PointBinding>& expected, const std::vector<PointBinding>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k);
    const PointBinding &e = expected[k], &a = actual[k];
    EXPECT_EQ(e.status, a.status);
    EXPECT_EQ((std::array<std::int32_t, 3>{e.a, e.b, e.c}), (std::array<std::int32_t, 3>{a.a, a.b, a.c}));
    for (const auto& [x, y] : {std::pair{e.wa, a.wa}, {e.wb, a.wb}, {e.wc, a.wc}}) {
      EXPECT_TRUE(x == y || (std::isnan(x) && std::isnan(y)));
    }
    EXPECT_TRUE(e.distance == a.distance || (std::isnan(e.distance) && std::isnan(a.distance)));
    EXPECT_EQ(0.0, a.surfaceShift);
  }
}

// BASE shares PRE's UVs but not its proportions: the UV places stand.
TEST(SurfaceCheckTest, BaseOfOtherProportionsKeepsTheUvPlaces) {
  const Mesh pre = wavySheet();
  for (const double scale : {1.0, 1.5}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    Mesh base;
    addSheet(
        base, 5,
        [&](double s, double t) {
          const Vec3 p = wavy(s, t);
          return Vec3{0.5 + scale * (p[0] - 0.5), 0.5 + scale * (p[1] - 0.5), scale * p[2] + 0.04 * (scale - 1.0)};
        },
        plainUv);
    SurfaceCheck check;
    const std::vector<PointBinding> bindings = bindToSurface(base, pre, {}, check);
    EXPECT_EQ(scale == 1.0, check.onSurface) << check.medianOffset << " over " << check.medianEdge;
    if (scale != 1.0) {
      expectSame(bindToFaces(base, pre, {}), bindings);
    }
  }
}

// The 3D limit is measured to the point finally bound: a point whose UV place lies beyond the
// limit but whose surface lies within it stays bound.
TEST(SurfaceLimitTest, MaxDistanceIsMeasuredToThePointBound) {
  const Mesh pre = wavySheet();
  Mesh base;
  const SurfacePoint s = pointOn(pre, pre.faceVertices[30], pre.faceVertices[31], pre.faceVertices[32], 0.3, 0.3);
  addPoint(base, {s.p[0], s.p[1], s.p[2] + 0.01}, s.u + 0.05f, s.v);
  FaceBindOptions options;
  options.maxDistance = 0.02;
  EXPECT_EQ(BindStatus::Unbound, bindToFaces(base, pre, options)[0].status);
  const PointBinding b = bindToSurface(base, pre, options)[0];
  EXPECT_NE(BindStatus::Unbound, b.status);
  EXPECT_LE(b.distance, 0.0101);
}

// A seam vertex has a UV on each island; the exact place on one island is kept whichever UV the
// other one is.
TEST(SurfaceSeamTest, SeamVertexTakesThePlaceOfEitherUv) {
  const Mesh pre = islandCube(2);
  // Face 0 (z = 1) and face 2 (x = 1) meet along x = 1, z = 1; their islands' UVs there.
  const float u0 = islandU(0, 1.0), v0 = islandV(0, 0.3), u2 = islandU(2, 0.0), v2 = islandV(2, 0.3);
  for (const bool exactFirst : {true, false}) {
    SCOPED_TRACE(exactFirst ? "exact UV first" : "exact UV second");
    Mesh base;
    addVertex(base, {1.0, -1.0 + 2.0 * 0.3, 1.0}, exactFirst ? u0 : u2, exactFirst ? v0 : v2 + 0.05f);
    base.u.push_back(exactFirst ? u2 : u0);
    base.v.push_back(exactFirst ? v2 + 0.05f : v0);
    base.faceCounts = {3, 3};
    base.faceVertices = {0, 0, 0, 0, 0, 0};
    base.faceUvs = {0, 0, 0, 1, 1, 1};
    const PointBinding b = bindToSurface(base, pre, {})[0];
    EXPECT_NEAR(0.0, b.distance, 1e-6);
    EXPECT_EQ(0.0, b.surfaceShift);
  }
}

// A UV outside every face starts from the face the UV is nearest; no UV at all binds in 3D alone.
TEST(SurfaceFallbackTest, PointsOutsideEveryFaceOrWithoutUvs) {
  Mesh pre;
  addSheet(pre, 8, wavy, [](double s, double t) { return plainUv(0.1 + 0.8 * s, 0.1 + 0.8 * t); });
  Mesh base;
  // In the first column of cells, about 0.09 in from the rim the UV is nearest.
  const std::size_t f = 2 * 4 * 8;
  const Vec3 inside =
      pointOn(pre, pre.faceVertices[3 * f], pre.faceVertices[3 * f + 1], pre.faceVertices[3 * f + 2], 0.3, 0.3).p;
  addPoint(base, inside, 0.05f, 0.5f);
  addVertex(base, wavy(0.4, 0.6), 0.0f, 0.0f);
  base.faceCounts.push_back(3);
  base.faceVertices.insert(base.faceVertices.end(), {1, 1, 1});
  base.faceUvs.insert(base.faceUvs.end(), {-1, -1, -1});
  const std::vector<PointBinding> bindings = bindToSurface(base, pre, {});
  expectWellFormed(base, pre, bindings);
  EXPECT_EQ(BindStatus::OutsideFaces, bindings[0].status);
  EXPECT_NEAR(0.0, distance(boundPoint(pre, bindings[0]), inside), 1e-6);
  EXPECT_GT(bindings[0].surfaceShift, 0.05);
  EXPECT_EQ(BindStatus::NearestSurface, bindings[1].status);
  expectSame({bindToFaces(base, pre, {})[1]}, {bindings[1]});
}

// Bound to three PRE vertices with weights in [0, 1] (a point whose position is not a number has
// no distance), or not bound at all.
void expectSoundOrUnbound(const Mesh& pre, const std::vector<PointBinding>& bindings) {
  for (std::size_t k = 0; k < bindings.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k);
    const PointBinding& b = bindings[k];
    if (b.status == BindStatus::Unbound) {
      EXPECT_EQ(-1, b.a);
      continue;
    }
    for (const std::int32_t i : {b.a, b.b, b.c}) {
      EXPECT_TRUE(i >= 0 && i < static_cast<std::int32_t>(pre.vertexCount()));
    }
    for (const float w : {b.wa, b.wb, b.wc}) {
      EXPECT_TRUE(w >= 0.0f && w <= 1.0f);
    }
  }
}

// Coordinates out of all scale leave points unbound or bound soundly, never a crash or a hang;
// the sane points still bind to themselves.
TEST(SurfaceBadInputTest, HugeAndNonFiniteCoordinates) {
  const Mesh pre = wavySheet();
  for (const double bad : {1e300, 1e150, 1e20, kInf, -kInf, kNaN}) {
    SCOPED_TRACE(testing::Message() << "coordinate " << bad);
    Mesh base;
    std::mt19937 rng(3);
    for (int k = 0; k < 40; ++k) {
      const SurfacePoint s = randomPointOn(pre, rng);
      addPoint(base, k % 4 == 0 ? Vec3{bad, s.p[1], s.p[2]} : s.p, s.u, s.v);
    }
    const std::vector<PointBinding> bindings = bindToSurface(base, pre, {});
    expectSoundOrUnbound(pre, bindings);
    for (std::int32_t k = 1; k < 40; k += 4) {
      EXPECT_NEAR(0.0, bindings[k].distance, 1e-6);
    }
    // Every point out of scale: the whole of BASE is judged off the surface.
    Mesh far = base;
    for (std::size_t k = 0; k < far.vertexCount(); ++k) {
      far.positions[3 * k] = bad;
    }
    SurfaceCheck check;
    expectSoundOrUnbound(pre, bindToSurface(far, pre, {}, check));
    EXPECT_FALSE(check.onSurface);
  }
}

// Points far off a PRE larger than one search may reach keep their UV places; the others, the
// majority, still bind where they are.
TEST(SurfaceBadInputTest, PointsFarOffALargePreKeepTheirUvPlaces) {
  Mesh pre;
  addSheet(pre, 100, wavy, plainUv);  // 20000 triangles
  Mesh base;
  std::mt19937 rng(9);
  for (int k = 0; k < 60; ++k) {
    const SurfacePoint s = randomPointOn(pre, rng);
    addPoint(base, k % 3 == 0 ? Vec3{s.p[0], s.p[1], s.p[2] + 1000.0} : s.p, s.u + 0.003f, s.v);
  }
  const std::vector<PointBinding> bindings = bindToSurface(base, pre, {});
  const std::vector<PointBinding> places = bindToFaces(base, pre, {});
  for (std::size_t k = 0; k < bindings.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k);
    if (k % 3 == 0) {
      expectSame({places[k]}, {bindings[k]});
    } else {
      EXPECT_NEAR(0.0, bindings[k].distance, 1e-6);
    }
  }
}

TEST(SurfaceBadInputTest, PreWithAVertexOutOfScale) {
  for (const double bad : {1e300, kInf, kNaN}) {
    SCOPED_TRACE(testing::Message() << "coordinate " << bad);
    Mesh pre = wavySheet();
    pre.positions[3 * 40 + 2] = bad;
    Mesh base;
    std::mt19937 rng(5);
    for (int k = 0; k < 40; ++k) {
      const SurfacePoint s = randomPointOn(wavySheet(), rng);
      addPoint(base, s.p, s.u + 0.02f, s.v);
    }
    const std::vector<PointBinding> bindings = bindToSurface(base, pre, {});
    expectWellFormed(base, pre, bindings);
  }
}

}  // namespace
}  // namespace quil::bind::test
