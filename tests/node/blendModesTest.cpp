// The four blending modes with envelope and painted weights, each point
// compared bit for bit with the formula in its bracket order. Many points with
// uneven values, so that a change of bracket order shows in some rounding.
#include <gtest/gtest.h>

#include "tests/node/expectedBlend.h"
#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

// Also the number of vertices of the target meshes, so that point i has a vertex i in the
// same-topology modes.
constexpr size_t kPoints = 40;

/// Uneven values in [0, 1): a fixed sequence.
std::vector<double> uneven(size_t count, double seed) {
  std::vector<double> out;
  double x = seed;
  for (size_t k = 0; k < count; ++k) {
    // With x in [0, 1) the new value lies between 0.12 and 3.83, and taking off its whole part
    // brings it back into the range. From 0.31 comes 1.2704567, so 0.2704567 is the first value.
    // Seeds must not be negative, because the cast cuts towards zero.
    x = x * 3.7 + 0.1234567;
    x -= static_cast<double>(static_cast<long long>(x));
    out.push_back(x);
  }
  return out;
}

/// kPoints deformed points at uneven UVs inside the square and uneven positions.
quil::Mesh manyPoints() {
  // Separate seeds keep u, v and the positions from following one another.
  const std::vector<double> u = uneven(kPoints, 0.31), v = uneven(kPoints, 0.67), p = uneven(3 * kPoints, 0.19);
  std::vector<float> fu, fv;
  std::vector<double> positions;
  for (size_t k = 0; k < kPoints; ++k) {
    fu.push_back(static_cast<float>(u[k]));
    fv.push_back(static_cast<float>(v[k]));
  }
  // Spreads the positions over [-1.7, 2.3), so both signs occur.
  for (double x : p) positions.push_back(4.0 * x - 1.7);
  return cloud(fu, fv, positions);
}

enum class Weights { Uneven, One, Zero };

std::vector<float> weights(Weights kind) {
  std::vector<float> out(kPoints, kind == Weights::One ? 1.0f : 0.0f);
  if (kind == Weights::Uneven) {
    const std::vector<double> w = uneven(kPoints, 0.43);
    // Reaches up to 1.3, so some points weigh more than one and a clamp in the node would show.
    for (size_t k = 0; k < kPoints; ++k) out[k] = static_cast<float>(1.3 * w[k]);
  }
  return out;
}

// Two of the three outcomes are known without the formula. They check the node independently of
// the helper that computes the expected blend.
enum class Expect {
  Formula,   // the mode's formula
  OnTarget,  // exactly on inMesh vertex i or the interpolated inMesh position
  Unmoved    // exactly where it was
};

struct BlendCase {
  const char* name;
  Mode mode;
  float envelope;
  Weights weights;
  // With equal meshes the difference that a relative mode adds is exactly zero.
  bool preIsIn;  // preMesh holds the inMesh positions
  Expect expect;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

// The first value is sameTopo, the second absolute.
const Mode kInterpolatedRelative{false, false};
const Mode kInterpolatedAbsolute{false, true};
const Mode kSameTopoRelative{true, false};
const Mode kSameTopoAbsolute{true, true};

// The envelopes include values above one and below zero, which the formula must take as they are.
// The OnTarget cases need envelope and weights of exactly one, and the Unmoved ones either zero
// weights or an unchanged target. The latter appears with relative modes only, since an absolute
// mode would still pull the points to the target.
const BlendCase kBlendCases[] = {
    {"InterpolatedRelative", kInterpolatedRelative, 1.0f, Weights::One, false, Expect::Formula},
    {"InterpolatedRelativeScaled", kInterpolatedRelative, 0.55f, Weights::Uneven, false, Expect::Formula},
    {"InterpolatedRelativeOverdriven", kInterpolatedRelative, 1.35f, Weights::Uneven, false, Expect::Formula},
    {"InterpolatedAbsolute", kInterpolatedAbsolute, 0.7f, Weights::Uneven, false, Expect::Formula},
    {"InterpolatedAbsoluteNegativeEnvelope", kInterpolatedAbsolute, -0.45f, Weights::Uneven, false, Expect::Formula},
    {"SameTopoRelative", kSameTopoRelative, 0.6f, Weights::Uneven, false, Expect::Formula},
    {"SameTopoAbsolute", kSameTopoAbsolute, 0.3f, Weights::Uneven, false, Expect::Formula},
    {"SameTopoAbsoluteOverdriven", kSameTopoAbsolute, 1.15f, Weights::Uneven, false, Expect::Formula},
    {"InterpolatedAbsoluteFullIsOnTarget", kInterpolatedAbsolute, 1.0f, Weights::One, false, Expect::OnTarget},
    {"SameTopoAbsoluteFullIsOnTarget", kSameTopoAbsolute, 1.0f, Weights::One, false, Expect::OnTarget},
    {"InterpolatedRelativeWeightZero", kInterpolatedRelative, 1.0f, Weights::Zero, false, Expect::Unmoved},
    {"InterpolatedAbsoluteWeightZero", kInterpolatedAbsolute, 0.8f, Weights::Zero, false, Expect::Unmoved},
    {"SameTopoRelativeWeightZero", kSameTopoRelative, 1.0f, Weights::Zero, false, Expect::Unmoved},
    {"SameTopoAbsoluteWeightZero", kSameTopoAbsolute, 0.4f, Weights::Zero, false, Expect::Unmoved},
    {"InterpolatedRelativeUnchangedTarget", kInterpolatedRelative, 0.9f, Weights::Uneven, true, Expect::Unmoved},
    {"SameTopoRelativeUnchangedTarget", kSameTopoRelative, 1.0f, Weights::Uneven, true, Expect::Unmoved},
};

/// A target with one vertex per deformed point, so that the same-topology modes reach every point. Its
/// first four vertices have the square's UVs; the others lie so far off in UV space that no search picks them.
quil::Mesh target(double seed) {
  std::vector<float> u = {0.0f, 1.0f, 0.0f, 1.0f}, v = {0.0f, 0.0f, 1.0f, 1.0f};
  for (size_t k = 4; k < kPoints; ++k) {
    // The extra vertices sit at u 5000 and v 5004 to 5039, while the deformed points have UVs
    // within the square.
    u.push_back(5000.0f);
    v.push_back(5000.0f + static_cast<float>(k));
  }
  std::vector<double> positions;
  for (double x : uneven(3 * kPoints, seed)) positions.push_back(3.0 * x - 1.1);
  return cloud(u, v, positions);
}

// Turns the six stored columns into one record per point: three indices, then three weights. It
// relies on the order of kStoredAttributes and on columns of equal length, since the first column
// alone gives the count.
std::vector<Binding> storedBindings(const Rig& rig) {
  std::vector<std::vector<double>> c;
  for (const char* attribute : kStoredAttributes) c.push_back(rig.storedValues(attribute));
  std::vector<Binding> out;
  for (size_t i = 0; i < c[0].size(); ++i) {
    // The values are read as doubles; the casts restore the integer and float types that the
    // formula works with, so that its rounding matches.
    out.push_back({static_cast<int32_t>(c[0][i]), static_cast<int32_t>(c[1][i]), static_cast<int32_t>(c[2][i]),
                   static_cast<float>(c[3][i]), static_cast<float>(c[4][i]), static_cast<float>(c[5][i])});
  }
  return out;
}

class BlendModeTest : public testing::TestWithParam<BlendCase> {};

TEST_P(BlendModeTest, PointsMoveAsTheModeSays) {
  const BlendCase& c = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  const quil::Mesh in = target(0.29);
  const quil::Mesh pre = c.preIsIn ? in : target(0.83);
  const quil::Mesh deformed = manyPoints();
  ASSERT_TRUE(rig.bind(pre, in, deformed)) << rig.error;
  ASSERT_TRUE(rig.setModes(c.mode.sameTopo, c.mode.absolute, c.envelope));
  // The same floats are painted and given to the formula, so no difference can come from the
  // weights themselves.
  const std::vector<float> painted = weights(c.weights);
  ASSERT_TRUE(rig.session.paintWeights(rig.node, 0, painted));
  ASSERT_EQ(MStatus::kSuccess, rig.session.evaluate(rig.node, 0).statusCode());
  // The correspondence is taken from the node, not computed here, so this test judges the blend
  // alone. Its size is checked before the loops below index it.
  const std::vector<Binding> bindings = storedBindings(rig);
  ASSERT_EQ(kPoints, bindings.size());

  std::vector<double> expected;
  switch (c.expect) {
    case Expect::Formula:
      expected = blendedAll(c.mode, c.envelope, painted, deformed.positions, bindings, in.positions, pre.positions);
      break;
    case Expect::OnTarget:
      for (size_t i = 0; i < kPoints; ++i) {
        // In a same-topology mode the target is vertex i itself; otherwise it is the position
        // interpolated with the stored binding.
        const std::vector<double> t = targetOf(c.mode.sameTopo, i, bindings[i], in.positions);
        expected.insert(expected.end(), t.begin(), t.end());
      }
      break;
    case Expect::Unmoved: expected = deformed.positions; break;
  }
  // Exact equality without a tolerance: a difference in the last bit of one coordinate fails the
  // case.
  EXPECT_EQ(expected, rig.session.outputPoints(rig.node, 0));
}

INSTANTIATE_TEST_SUITE_P(FourModes, BlendModeTest, testing::ValuesIn(kBlendCases),
                         [](const testing::TestParamInfo<BlendCase>& p) { return std::string(p.param.name); });

TEST(BlendModeTest, UnpaintedPointsWeighOne) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  ASSERT_TRUE(rig.setModes(false, true, 1.0f));
  // One weight for three points: the first is held back by zero, the other two have no weight of
  // their own.
  ASSERT_TRUE(rig.session.paintWeights(rig.node, 0, {0.0f}));
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  // Three coordinates, so the first point where it was. At envelope 1 in absolute mode a weight of
  // one puts the other two exactly on their targets.
  std::vector<double> expected(kDeformedPoints.begin(), kDeformedPoints.begin() + 3);
  for (size_t i = 1; i < 3; ++i) {
    const std::vector<double> t = targetOf(false, i, kKnownBindings[i], kInSquare);
    expected.insert(expected.end(), t.begin(), t.end());
  }
  EXPECT_EQ(expected, rig.session.outputPoints(rig.node, 0));
}

}  // namespace
}  // namespace nodetest
