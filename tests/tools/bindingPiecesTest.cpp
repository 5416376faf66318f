// A large binding file is decoded in pieces, one thread each: the first bad point of the file is the one
// named, wherever the pieces fall, and a sound file reads back whole.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binding/bindingFile.h"
#include "binding/textPieces.h"

namespace {

using quil::Correspondence;
using quil::io::StoredBinding;

// Enough points for several pieces.
constexpr std::int32_t kPoints = static_cast<std::int32_t>(5 * quil::io::kPieceBytes / sizeof(Correspondence));

// Point k is bound to target points k, k + 1 and k + 2, taken modulo kPoints so that the last ones
// wrap round: k = kPoints - 1 gives kPoints - 1, 0 and 1. Every index is thus inside the target,
// and a test adds the bad ones itself.
StoredBinding soundBinding() {
  StoredBinding binding;
  binding.targetCount = static_cast<std::uint32_t>(kPoints);
  binding.points.resize(static_cast<std::size_t>(kPoints));
  for (std::int32_t k = 0; k < kPoints; ++k) {
    if (k % 11 == 3) continue;  // unbound
    // w stays in [0, 1), and 1 - w and 0 bring the sum to 1: k = 98 gives 1/97, 96/97 and 0.
    const float w = static_cast<float>(k % 97) / 97.0f;
    binding.points[static_cast<std::size_t>(k)] = {k, (k + 1) % kPoints, (k + 2) % kPoints, w, 1.0f - w, 0.0f};
  }
  return binding;
}

struct Case {
  const char* name;
  std::vector<std::int32_t> bad;  // points given a target index past the target
  // The lowest index in bad. Cases with two bad points list the higher one first, so naming the
  // first one listed would not pass.
  std::int32_t named;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"First", {0}, 0},
    {"Middle", {kPoints / 2}, kPoints / 2},
    {"Last", {kPoints - 1}, kPoints - 1},
    {"InTwoPieces", {kPoints - 5, kPoints / 3}, kPoints / 3},
    {"TwoInOnePiece", {kPoints / 2 + 7, kPoints / 2}, kPoints / 2},
};

class BindingPiecesTest : public testing::TestWithParam<Case> {};

TEST_P(BindingPiecesTest, FirstBadPointIsNamed) {
  StoredBinding binding = soundBinding();
  // kPoints is the first index past the target; the other indices and the weights are in order, so
  // this index alone makes decoding fail.
  for (const std::int32_t k : GetParam().bad) binding.points[static_cast<std::size_t>(k)] = {0, kPoints, 0, 1, 0, 0};
  StoredBinding decoded;
  std::string error;
  EXPECT_FALSE(quil::io::decodeBinding(quil::io::encodeBinding(binding), decoded, error));
  EXPECT_EQ("point " + std::to_string(GetParam().named) + ": point " + std::to_string(kPoints) + " is outside [0, " +
                std::to_string(kPoints) + ")",
            error);
}

INSTANTIATE_TEST_SUITE_P(Points, BindingPiecesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

TEST(BindingPiecesSoundTest, ReadsBackWhole) {
  const StoredBinding binding = soundBinding();
  StoredBinding decoded;
  std::string error;
  ASSERT_TRUE(quil::io::decodeBinding(quil::io::encodeBinding(binding), decoded, error)) << error;
  ASSERT_EQ(binding.points.size(), decoded.points.size());
  // Comparing bytes covers the unbound points too and lets no weight change even in its last bit.
  EXPECT_EQ(0,
            std::memcmp(binding.points.data(), decoded.points.data(), binding.points.size() * sizeof(Correspondence)));
}

}  // namespace
