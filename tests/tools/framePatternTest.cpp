/*
 * Checks that a frame pattern is accepted or refused with the exact message, and that an accepted
 * one puts the frame number into the path as printf would. Two tables drive the parameterized
 * tests, one of patterns with their paths and one of bad patterns with their messages. A further
 * test compares the formatter with snprintf over the field widths from none to nine.
 */
#include "tools/io/framePattern.h"

#include <climits>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using quil::io::checkFramePattern;
using quil::io::formatFrame;

struct FormatCase {
  const char* name;
  const char* pattern;
  int frame;
  const char* path;
};

// Names the case in test listings.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The width counts the minus sign, so -5 under %04d gives -005, four characters in all. It is a
// minimum and cuts nothing: 12345 under %04d keeps its five digits. Digits outside the field, as
// in run_0, are plain text.
const FormatCase kFormatCases[] = {
    {"Plain", "target.%d.obj", 7, "target.7.obj"},
    {"Padded", "shot.%04d.obj", 7, "shot.0007.obj"},
    {"PaddedWide", "shot.%04d.obj", 12345, "shot.12345.obj"},
    {"NegativePadded", "%04d", -5, "-005"},
    {"NegativePlain", "f%d", -12, "f-12"},
    {"Zero", "%01d", 0, "0"},
    {"NineWide", "%09d", 42, "000000042"},
    {"FieldFirst", "%03d/mesh.obj", 1, "001/mesh.obj"},
    {"Smallest", "%d", INT_MIN, "-2147483648"},
    {"Largest", "%02d", INT_MAX, "2147483647"},
    {"DirectoryWithDigits", "run_0/frame%d.obj", 3, "run_0/frame3.obj"},
};

class FormatFrameTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFrameTest, Formats) {
  const FormatCase& c = GetParam();
  std::string error;
  // The check runs on the good patterns too, so that the checker and the formatter agree on what
  // is a valid field.
  EXPECT_TRUE(checkFramePattern(c.pattern, error)) << error;
  EXPECT_EQ(c.path, formatFrame(c.pattern, c.frame));
}

INSTANTIATE_TEST_SUITE_P(Patterns, FormatFrameTest, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& test) { return std::string(test.param.name); });

TEST(FormatFrameTest, MatchesPrintfForEveryWidth) {
  // The position in this list is the width handed to snprintf below, so the order matters.
  // Position 0 is the plain %d.
  const char* const patterns[] = {"%d", "%01d", "%02d", "%03d", "%04d", "%05d", "%06d", "%07d", "%08d", "%09d"};
  for (int width = 0; width <= 9; ++width) {
    // INT_MIN is here because its magnitude does not fit in an int, so a formatter that simply
    // negates the number would overflow.
    for (const int frame : {0, 1, -1, 9, -9, 10, -10, 999, -999, 1000, 123456789, -123456789, INT_MAX, INT_MIN}) {
      char expected[32];
      // The star takes the width from the argument. With width 0 the format pads nothing and
      // prints as %d does.
      std::snprintf(expected, sizeof expected, "%0*d", width, frame);
      EXPECT_EQ(std::string(expected), formatFrame(patterns[width], frame)) << patterns[width] << " of " << frame;
    }
  }
}

struct BadPatternCase {
  const char* name;
  const char* pattern;
  const char* error;
};

// Names the case in test listings.
void PrintTo(const BadPatternCase& c, std::ostream* os) { *os << c.name; }

// Messages quote the whole pattern, then the offending piece from its percent sign, at most four
// characters long. So a.%010d shows %010 without the d, and a.%s.obj shows %s.o, while a pattern
// that ends sooner shows what is left.
const BadPatternCase kBadCases[] = {
    {"NoField", "target.obj", "'target.obj': no frame field (%d or %0Nd) for the frame number"},
    {"TwoFields", "a.%d.%04d.obj", "'a.%d.%04d.obj': more than one frame field"},
    {"Percent", "a%%.%d", "'a%%.%d': '%%.%' is not a frame field; use %d or %0Nd with N from 1 to 9"},
    {"String", "a.%s.obj", "'a.%s.obj': '%s.o' is not a frame field; use %d or %0Nd with N from 1 to 9"},
    {"SpacePadded", "a.%4d", "'a.%4d': '%4d' is not a frame field; use %d or %0Nd with N from 1 to 9"},
    {"ZeroWidth", "a.%00d", "'a.%00d': '%00d' is not a frame field; use %d or %0Nd with N from 1 to 9"},
    {"TenWide", "a.%010d", "'a.%010d': '%010' is not a frame field; use %d or %0Nd with N from 1 to 9"},
    {"Hex", "a.%04x", "'a.%04x': '%04x' is not a frame field; use %d or %0Nd with N from 1 to 9"},
    {"LoneAtEnd", "a.%d%", "'a.%d%': '%' is not a frame field; use %d or %0Nd with N from 1 to 9"},
    {"LongPathShownWhole", "/shots/a-rather-long-folder-name/and-another-one/take.%q.obj",
     "'/shots/a-rather-long-folder-name/and-another-one/take.%q.obj': '%q.o' is not a frame field; use %d or %0Nd "
     "with N from 1 to 9"},
    {"Cut", "a.%0", "'a.%0': '%0' is not a frame field; use %d or %0Nd with N from 1 to 9"},
    {"Length", "a.%ld", "'a.%ld': '%ld' is not a frame field; use %d or %0Nd with N from 1 to 9"},
};

class BadFramePatternTest : public testing::TestWithParam<BadPatternCase> {};

TEST_P(BadFramePatternTest, IsRefused) {
  const BadPatternCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(checkFramePattern(c.pattern, error));
  EXPECT_EQ(c.error, error);
  // A refused pattern formats to an empty string, so a caller that skipped the check gets no
  // half-filled path.
  EXPECT_EQ("", formatFrame(c.pattern, 1));
}

INSTANTIATE_TEST_SUITE_P(Patterns, BadFramePatternTest, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadPatternCase>& test) {
                           return std::string(test.param.name);
                         });

}  // namespace
