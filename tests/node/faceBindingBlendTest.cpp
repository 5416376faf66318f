// A binding made by the face binder, outside the node, handed to the node through its six stored
// attributes as a saved scene would: the node blends exactly what blending that binding directly gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "bind/faceBinding.h"
#include "tests/node/expectedBlend.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

using quil::bind::BindStatus;
using quil::bind::PointBinding;

/// A fixed sequence of uneven values in [0, 1).
std::vector<double> uneven(size_t count, double seed) {
  std::vector<double> out;
  double x = seed;
  for (size_t k = 0; k < count; ++k) {
    x = x * 3.7 + 0.1234567;
    x -= std::floor(x);
    out.push_back(x);
  }
  return out;
}

/// PRE: a 4 x 3 grid of quads over UV [0,1]^2 with uneven heights and a seam: its right column of
/// faces uses UVs of its own, moved to another island.
quil::Mesh preMesh() {
  quil::Mesh m = testmesh::grid(4, 3);
  const std::vector<double> z = uneven(m.positions.size() / 3, 0.37);
  for (size_t i = 0; i < z.size(); ++i) m.positions[3 * i + 2] = 0.3 * z[i] - 0.1;
  const auto firstUv = static_cast<int32_t>(m.u.size());
  for (size_t k = 0; k < m.faceUvs.size(); ++k) {
    const size_t face = k / 4;
    if (face % 4 != 3) continue;
    const auto uv = static_cast<size_t>(m.faceUvs[k]);
    m.u.push_back(m.u[uv] + 0.5f);
    m.v.push_back(m.v[uv] + 1.25f);
    m.faceUvs[k] = static_cast<int32_t>(m.u.size()) - 1;
  }
  EXPECT_LT(firstUv, static_cast<int32_t>(m.u.size()));
  return m;
}

/// BASE: points at uneven UVs over the first island (and a few past its edge), near PRE's surface,
/// and two far above it.
quil::Mesh baseMesh(size_t count) {
  const std::vector<double> u = uneven(count, 0.61), v = uneven(count, 0.23), h = uneven(count, 0.71);
  std::vector<float> fu, fv;
  std::vector<double> positions;
  for (size_t k = 0; k < count; ++k) {
    fu.push_back(static_cast<float>(1.1 * u[k] - 0.05));
    fv.push_back(static_cast<float>(1.1 * v[k] - 0.05));
    const double lift = k % 11 == 4 ? 3.0 : 0.02 * h[k];
    positions.insert(positions.end(), {u[k], v[k], 0.05 + lift});
  }
  return cloud(fu, fv, positions);
}

/// Writes a binding into the six stored attributes: every point has its place in the point arrays
/// (-1 where it is unbound), weights only for bound points.
void store(Rig& rig, const std::vector<PointBinding>& bindings) {
  std::vector<uint32_t> all, bound;
  std::vector<double> columns[6];
  for (size_t i = 0; i < bindings.size(); ++i) {
    const PointBinding& b = bindings[i];
    const bool isBound = b.status != BindStatus::Unbound;
    all.push_back(static_cast<uint32_t>(i));
    columns[0].push_back(isBound ? b.a : -1);
    columns[1].push_back(isBound ? b.b : -1);
    columns[2].push_back(isBound ? b.c : -1);
    if (!isBound) continue;
    bound.push_back(static_cast<uint32_t>(i));
    columns[3].push_back(static_cast<double>(b.wa));
    columns[4].push_back(static_cast<double>(b.wb));
    columns[5].push_back(static_cast<double>(b.wc));
  }
  for (size_t k = 0; k < 6; ++k) {
    ASSERT_TRUE(rig.session.setArray(rig.node, kStoredAttributes[k], k < 3 ? all : bound, columns[k]));
  }
}

struct ModeCase {
  const char* name;
  Mode mode;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

const ModeCase kModes[] = {{"InterpolatedRelative", {false, false}},
                           {"InterpolatedAbsolute", {false, true}},
                           {"SameTopoRelative", {true, false}},
                           {"SameTopoAbsolute", {true, true}}};

class FaceBindingBlendTest : public testing::TestWithParam<ModeCase> {};

TEST_P(FaceBindingBlendTest, NodeBlendsTheStoredFaceBindingBitForBit) {
  const Mode mode = GetParam().mode;
  const quil::Mesh pre = preMesh();
  quil::Mesh in = pre;
  const std::vector<double> change = uneven(in.positions.size(), 0.53);
  for (size_t k = 0; k < in.positions.size(); ++k) in.positions[k] += 0.4 * change[k] - 0.2;
  // No more points than PRE has vertices, so that the same-topology modes reach every point.
  const quil::Mesh base = baseMesh(pre.positions.size() / 3);
  quil::bind::FaceBindOptions options;
  options.maxDistance = 1.0;
  const std::vector<PointBinding> bindings = quil::bind::bindToFaces(base, pre, options);
  ASSERT_EQ(base.positions.size() / 3, bindings.size());
  const auto unbound = std::count_if(bindings.begin(), bindings.end(),
                                     [](const PointBinding& b) { return b.status == BindStatus::Unbound; });
  ASSERT_GT(unbound, 0) << "the points far above PRE are left unbound";
  ASSERT_TRUE(std::any_of(bindings.begin(), bindings.end(),
                          [](const PointBinding& b) { return b.status == BindStatus::OutsideFaces; }));

  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(pre, in, base)) << rig.error;
  const float envelope = 0.85f;
  ASSERT_TRUE(rig.setModes(mode.sameTopo, mode.absolute, envelope));
  std::vector<float> painted;
  for (double w : uneven(bindings.size(), 0.47)) painted.push_back(static_cast<float>(1.2 * w));
  ASSERT_TRUE(rig.session.paintWeights(rig.node, 0, painted));
  store(rig, bindings);
  ASSERT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  const std::vector<std::string> infos = rig.infos();
  ASSERT_LE(6u, infos.size());
  EXPECT_EQ(loadingLines(), std::vector<std::string>(infos.begin(), infos.begin() + 6));
  EXPECT_TRUE(rig.progress().empty()) << "no search";

  const std::vector<double> out = rig.session.outputPoints(rig.node, 0);
  ASSERT_EQ(base.positions.size(), out.size());
  for (size_t i = 0; i < bindings.size(); ++i) {
    const PointBinding& b = bindings[i];
    std::vector<double> expected(base.positions.begin() + static_cast<long>(3 * i),
                                 base.positions.begin() + static_cast<long>(3 * i + 3));
    if (mode.sameTopo || b.status != BindStatus::Unbound) {
      expected = blended(mode, envelope, painted[i], &base.positions[3 * i], i, b, in.positions, pre.positions);
    }
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(expected[k], out[3 * i + k]) << "point " << i << " coordinate " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FaceBindingBlendTest, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<ModeCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace nodetest
