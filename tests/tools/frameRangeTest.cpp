/*
 * Parses the text of a frame range, two integers joined by a colon, and checks both the pair and
 * the message. Each table row holds the text, the expected pair or nullopt, and the exact error,
 * and one parameterized test runs them all.
 */
#include "tools/io/frameRange.h"

#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct RangeCase {
  const char* name;
  const char* text;
  // Holds first and last frame; nullopt means the text must be refused.
  std::optional<std::pair<int, int>> range;
  const char* error;
};

// Names the case in test listings.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

// Equal ends are a valid range of one frame, and negative frames are allowed. A reversed range has
// its own message, while a number too large for int is reported like text that is no integer.
// Blanks are not trimmed.
const RangeCase kCases[] = {
    {"OneToFour", "1:4", std::pair{1, 4}, ""},
    {"SingleFrame", "7:7", std::pair{7, 7}, ""},
    {"Negative", "-3:-1", std::pair{-3, -1}, ""},
    {"AcrossZero", "-2:2", std::pair{-2, 2}, ""},
    {"Backwards", "4:1", std::nullopt, "--frames: first frame 4 is after last frame 1"},
    {"NoColon", "14", std::nullopt, "--frames: expected A:B with two integers, got '14'"},
    {"Dash", "1-4", std::nullopt, "--frames: expected A:B with two integers, got '1-4'"},
    {"NoEnd", "1:", std::nullopt, "--frames: expected A:B with two integers, got '1:'"},
    {"NoStart", ":4", std::nullopt, "--frames: expected A:B with two integers, got ':4'"},
    {"Empty", "", std::nullopt, "--frames: expected A:B with two integers, got ''"},
    {"ThreeParts", "1:2:3", std::nullopt, "--frames: expected A:B with two integers, got '1:2:3'"},
    {"Fraction", "1.5:3", std::nullopt, "--frames: expected A:B with two integers, got '1.5:3'"},
    {"Blanks", " 1:4", std::nullopt, "--frames: expected A:B with two integers, got ' 1:4'"},
    {"Words", "a:b", std::nullopt, "--frames: expected A:B with two integers, got 'a:b'"},
    {"TooLarge", "1:99999999999", std::nullopt, "--frames: expected A:B with two integers, got '1:99999999999'"},
};

class FrameRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(FrameRangeTest, Parses) {
  const RangeCase& c = GetParam();
  std::string error;
  EXPECT_EQ(c.range, quil::io::parseFrameRange(c.text, error));
  // Checked on success too, where the error must still be empty.
  EXPECT_EQ(c.error, error);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FrameRangeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RangeCase>& test) { return std::string(test.param.name); });

}  // namespace
