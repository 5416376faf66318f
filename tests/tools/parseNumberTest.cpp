/*
 * Pins down how text becomes floating-point numbers: which spellings are accepted, which are
 * refused as malformed or as not finite, and what the caller's variable holds afterwards. Two
 * tables drive parameterized tests, one for parseDouble and its status, one for parseFloatArg,
 * which answers with an optional instead. Separate tests cover what a table of plain comparisons
 * would miss: the sign of an underflowed zero, rounding straight to float and the ends of the
 * float range.
 */
#include "tools/io/parseNumber.h"

#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using quil::io::NumberStatus;
using quil::io::parseDouble;
using quil::io::parseFloat;
using quil::io::parseFloatArg;

struct DoubleCase {
  const char* name;
  const char* token;
  NumberStatus status;
  double value;
};

// Names the case in test listings.
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.name; }

// A number too small for a double is an accepted zero, while one too large is notFinite: 1e-400
// passes as 0.0 and 1e400 is refused. The value of a refused row is a filler that the test does
// not compare.
const DoubleCase kDoubleCases[] = {
    {"Integer", "42", NumberStatus::ok, 42.0},
    {"Tenth", "0.1", NumberStatus::ok, 0.1},
    {"SeventeenDigits", "0.30000000000000004", NumberStatus::ok, 0.1 + 0.2},
    {"Exponent", "-1.5E+3", NumberStatus::ok, -1500.0},
    {"Plus", "+7", NumberStatus::ok, 7.0},
    {"LeadingDot", ".25", NumberStatus::ok, 0.25},
    {"TrailingDot", "3.", NumberStatus::ok, 3.0},
    {"Underflow", "1e-400", NumberStatus::ok, 0.0},
    {"UnderflowBeyondLongDouble", "1e-5000", NumberStatus::ok, 0.0},
    {"UnderflowWithHugeExponent", "2e-99999999999999999999999", NumberStatus::ok, 0.0},
    {"OverflowWithHugeExponent", "2e99999999999999999999999", NumberStatus::notFinite, 0.0},
    {"Subnormal", "5e-324", NumberStatus::ok, 4.9406564584124654e-324},
    {"Overflow", "1e400", NumberStatus::notFinite, 0.0},
    {"Infinity", "inf", NumberStatus::notFinite, 0.0},
    {"InfinityWord", "-Infinity", NumberStatus::notFinite, 0.0},
    {"Nan", "nan", NumberStatus::notFinite, 0.0},
    {"NanPayload", "nan(123)", NumberStatus::notFinite, 0.0},
    {"Empty", "", NumberStatus::notANumber, 0.0},
    {"Word", "one", NumberStatus::notANumber, 0.0},
    {"Hex", "0x10", NumberStatus::notANumber, 0.0},
    {"Comma", "1,5", NumberStatus::notANumber, 0.0},
    {"OpenExponent", "1e", NumberStatus::notANumber, 0.0},
    {"TwoSigns", "+-1", NumberStatus::notANumber, 0.0},
    {"TwoPlus", "++1", NumberStatus::notANumber, 0.0},
    {"LonePlus", "+", NumberStatus::notANumber, 0.0},
    {"LeadingBlank", " 1", NumberStatus::notANumber, 0.0},
    {"TrailingBlank", "1 ", NumberStatus::notANumber, 0.0},
};

class ParseDoubleTest : public testing::TestWithParam<DoubleCase> {};

TEST_P(ParseDoubleTest, Parses) {
  const DoubleCase& c = GetParam();
  // No row expects -99, so finding it afterwards shows that a refused token left the output alone.
  double value = -99.0;
  EXPECT_EQ(c.status, parseDouble(c.token, value));
  // The comparison is exact, so a result one unit off in the last place fails.
  EXPECT_EQ(c.status == NumberStatus::ok ? c.value : -99.0, value);
}

INSTANTIATE_TEST_SUITE_P(Tokens, ParseDoubleTest, testing::ValuesIn(kDoubleCases),
                         [](const testing::TestParamInfo<DoubleCase>& test) { return std::string(test.param.name); });

TEST(ParseNumberTest, UnderflowKeepsSign) {
  double d = 1.0;
  ASSERT_EQ(NumberStatus::ok, parseDouble("-1e-400", d));
  EXPECT_EQ(0.0, d);
  // -0.0 == 0.0 holds, so the comparison above would pass even if the sign were lost.
  EXPECT_TRUE(std::signbit(d));
  float f = 1.0f;
  ASSERT_EQ(NumberStatus::ok, parseFloat("-1e-50", f));
  EXPECT_EQ(0.0f, f);
  EXPECT_TRUE(std::signbit(f));
}

TEST(ParseNumberTest, FloatIsRoundedOnce) {
  // Below the midpoint between 1 + 2^-23 and 1 + 2^-22, but rounded to a double it is the midpoint,
  // which ties to the even 1 + 2^-22.
  float value = 0.0f;
  ASSERT_EQ(NumberStatus::ok, parseFloat("1.0000001788139343261718749", value));
  EXPECT_EQ(std::nextafter(1.0f, 2.0f), value);
  // The literal is a double, so this cast rounds twice and lands on 1 + 2^-22. It proves that the
  // token can tell the two ways of rounding apart.
  EXPECT_NE(static_cast<float>(1.0000001788139343261718749), value);
}

TEST(ParseNumberTest, FloatRange) {
  float value = 0.0f;
  EXPECT_EQ(NumberStatus::notFinite, parseFloat("3.5e38", value));
  // This rounds to the largest float, about 3.40282347e38; the 3.5e38 above lies beyond it.
  EXPECT_EQ(NumberStatus::ok, parseFloat("3.4028234e38", value));
  EXPECT_EQ(3.4028234e38f, value);
  // The smallest subnormal float is about 1.4e-45. 1e-45 is more than half of it and so rounds up
  // to it, not down to zero.
  EXPECT_EQ(NumberStatus::ok, parseFloat("1e-45", value));
  EXPECT_EQ(std::nextafter(0.0f, 1.0f), value);
}

struct FloatArgCase {
  const char* name;
  const char* text;
  // Empty for a refused text. Malformed and non-finite input look the same here, unlike with
  // NumberStatus.
  std::optional<float> value;
};

// Names the case in test listings.
void PrintTo(const FloatArgCase& c, std::ostream* os) { *os << c.name; }

const FloatArgCase kFloatArgCases[] = {
    {"One", "1", 1.0f},
    {"Fraction", "0.5", 0.5f},
    {"Negative", "-0.25", -0.25f},
    {"Plus", "+2", 2.0f},
    {"Exponent", "1e-2", 0.01f},
    {"LeadingDot", ".5", 0.5f},
    {"Empty", "", std::nullopt},
    {"Word", "half", std::nullopt},
    {"TrailingJunk", "0.5x", std::nullopt},
    {"LeadingBlank", " 0.5", std::nullopt},
    {"TrailingBlank", "0.5 ", std::nullopt},
    {"Nan", "nan", std::nullopt},
    {"Infinity", "inf", std::nullopt},
    {"TooLarge", "1e39", std::nullopt},
    {"Hex", "0x1p-1", std::nullopt},
    {"DoubleSign", "+-1", std::nullopt},
};

class FloatArgTest : public testing::TestWithParam<FloatArgCase> {};

TEST_P(FloatArgTest, Parses) {
  const FloatArgCase& c = GetParam();
  // Two empty optionals compare equal, and an empty one never equals a number, so one line covers
  // both outcomes.
  EXPECT_EQ(c.value, parseFloatArg(c.text));
}

INSTANTIATE_TEST_SUITE_P(Args, FloatArgTest, testing::ValuesIn(kFloatArgCases),
                         [](const testing::TestParamInfo<FloatArgCase>& test) { return std::string(test.param.name); });

}  // namespace
