/*
 * Pins down the text correspondenceCsv makes from six parallel lists, three of indices and three
 * of weights: a header, then a numbered row per entry. The tests cover exact output, empty lists,
 * lists of unequal length and weights that must survive a round trip through text.
 */
#include "tools/io/correspondenceCsv.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using quil::io::correspondenceCsv;

// Weights carry up to nine significant digits, so 0.1f shows as 0.100000001, and negative zero
// keeps its sign.
TEST(CorrespondenceCsvTest, WritesHeaderAndRows) {
  EXPECT_EQ(
      "index,a,b,c,wa,wb,wc\n"
      "0,0,1,2,0.5,0.25,0.25\n"
      "1,3,1,2,1,0,-0\n"
      "2,7,2147483647,0,0.100000001,0.333333343,1.00000001e-10\n",
      correspondenceCsv({0, 3, 7}, {1, 1, 2147483647}, {2, 2, 0}, {0.5f, 1.0f, 0.1f}, {0.25f, 0.0f, 1.0f / 3.0f},
                        {0.25f, -0.0f, 1e-10f}));
}

TEST(CorrespondenceCsvTest, EmptyListsGiveHeaderOnly) {
  EXPECT_EQ("index,a,b,c,wa,wb,wc\n", correspondenceCsv({}, {}, {}, {}, {}, {}));
}

// wb holds a single weight, so the second entries of the other lists are dropped.
TEST(CorrespondenceCsvTest, RowsStopAtShortestList) {
  EXPECT_EQ("index,a,b,c,wa,wb,wc\n0,1,2,3,1,0,0\n",
            correspondenceCsv({1, 5}, {2, 6}, {3, 7}, {1.0f, 1.0f}, {0.0f}, {0.0f, 0.0f}));
}

TEST(CorrespondenceCsvTest, WeightsReadBackToTheSameFloat) {
  // The neighbours of 1, the smallest normal and denormal values and the largest float are where
  // too few digits would read back as another number.
  const std::vector<float> weights = {0.1f,
                                      1.0f / 3.0f,
                                      -2.0f / 7.0f,
                                      std::nextafter(1.0f, 2.0f),
                                      std::nextafter(1.0f, 0.0f),
                                      std::numeric_limits<float>::min(),
                                      std::numeric_limits<float>::denorm_min(),
                                      std::numeric_limits<float>::max(),
                                      16777217.0f,
                                      0.999999940f};
  const std::vector<std::int32_t> zeros(weights.size(), 0);
  const std::string csv = correspondenceCsv(zeros, zeros, zeros, weights, weights, weights);
  // Starts past the header, so that each weight meets its own row.
  std::size_t pos = csv.find('\n') + 1;
  for (const float expected : weights) {
    const std::size_t end = csv.find('\n', pos);
    const std::string_view row(csv.data() + pos, end - pos);
    pos = end + 1;
    // The last field is wc.
    const std::string_view field = row.substr(row.rfind(',') + 1);
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    ASSERT_EQ(std::errc(), ec) << field;
    EXPECT_EQ(expected, value) << field;
  }
}

}  // namespace
