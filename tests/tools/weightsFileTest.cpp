/*
 * Checks reading one weight per vertex from text in two layouts: a weight a line in vertex order,
 * or pairs of vertex index and weight in any order. Two tables run parseWeights on text in memory,
 * one for accepted input and one for exact error messages, and the last tests go through
 * readWeights and a file on disk. Messages that concern a line count it from 1, comment and empty
 * lines included, and a refused text leaves the caller's weights unchanged.
 */
#include "tools/io/weightsFile.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>

#include "tests/tools/scratchDir.h"

namespace {

using quil::io::parseWeights;

struct WeightsCase {
  const char* name;
  const char* text;
  // The expected result; its length is also the vertex count handed to the parser.
  std::vector<float> weights;
};

// Names the case in test listings.
void PrintTo(const WeightsCase& c, std::ostream* os) { *os << c.name; }

// In the pair layout a vertex that is not listed gets 0: "2 1" and "0 0.5" for three vertices give
// {0.5, 0, 1}. Weights are not clamped to [0, 1], and a # starts a comment even right after a
// number, as in "1#all".
const WeightsCase kGoodCases[] = {
    {"OnePerLine", "0\n0.5\n1\n", {0.0f, 0.5f, 1.0f}},
    {"NoFinalLineEnd", "0\n0.5\n1", {0.0f, 0.5f, 1.0f}},
    {"Crlf", "0\r\n0.5\r\n1\r\n", {0.0f, 0.5f, 1.0f}},
    {"SurroundingBlanks", "  0 \n\t0.5\t\n 1 \r\n", {0.0f, 0.5f, 1.0f}},
    {"TrailingEmptyLines", "0\n0.5\n1\n\n  \n", {0.0f, 0.5f, 1.0f}},
    {"OutsideUnitRange", "-0.25\n2\n1e-3\n", {-0.25f, 2.0f, 0.001f}},
    // Just below the midpoint of two floats: read through a double it would round up.
    {"RoundedOnce", "1.0000001788139343261718749\n0.1\n+1\n", {std::nextafter(1.0f, 2.0f), 0.1f, 1.0f}},
    {"CommentLines", "# exported\n0\n  # between\n0.5\n1\n# end\n", {0.0f, 0.5f, 1.0f}},
    {"CommentsAfterWeights", "0 # none\n0.5\t# half\r\n1#all\n", {0.0f, 0.5f, 1.0f}},
    {"CommentAfterTrailingEmptyLine", "0\n0.5\n1\n\n# end\n", {0.0f, 0.5f, 1.0f}},
    // A vertex group as a 3D package exports it: listed vertices in any order, the others not in the group.
    {"IndexWeightPairs", "# group Face\n2 1\n0 0.5\n", {0.5f, 0.0f, 1.0f}},
    {"PairsWithBlanksCrlfAndEmptyLines", "\t1  0.25\r\n\r\n0 1\r\n\n3 -0.5\r\n", {1.0f, 0.25f, 0.0f, -0.5f}},
    {"CommentsAfterPairs", "# group Face\n2 1 # tip\n0 0.5#root\r\n", {0.5f, 0.0f, 1.0f}},
    {"PairWeightRoundedOnce", "0 1.0000001788139343261718749\n", {std::nextafter(1.0f, 2.0f)}},
};

class WeightsGoodTest : public testing::TestWithParam<WeightsCase> {};

TEST_P(WeightsGoodTest, Reads) {
  const WeightsCase& c = GetParam();
  std::vector<float> weights;
  std::string error;
  ASSERT_TRUE(parseWeights(c.text, "weights.txt", c.weights.size(), weights, error)) << error;
  // Compared exactly, so a weight rounded by way of a double would fail the RoundedOnce rows.
  EXPECT_EQ(c.weights, weights);
}

INSTANTIATE_TEST_SUITE_P(Good, WeightsGoodTest, testing::ValuesIn(kGoodCases),
                         [](const testing::TestParamInfo<WeightsCase>& test) { return std::string(test.param.name); });

struct WeightsErrorCase {
  const char* name;
  const char* text;
  // The number of vertices the weights are for. It also decides between "vertex" and "vertices" in
  // the message.
  std::size_t expected;
  const char* error;
};

// Names the case in test listings.
void PrintTo(const WeightsErrorCase& c, std::ostream* os) { *os << c.name; }

// The first line with content sets the layout. After "1", the line "0.5 0.5" is a bad number;
// after "0 1", a lone "0.5" is a bad pair; and three tokens on the first line are taken as one bad
// weight. An empty line is an error only when a weight follows it, and comment lines do not count
// as empty. In a pair the index is judged before the weight, so "0 x" after "0 1" is reported as a
// repeated vertex. An index too long for an integer is out of range, not malformed.
const WeightsErrorCase kErrorCases[] = {
    {"TooFew", "0\n0\n0\n0\n0\n0\n0\n", 8, "weights.txt: 7 weights for 8 vertices"},
    {"TooMany", "1\n1\n1\n", 2, "weights.txt: 3 weights for 2 vertices"},
    {"EmptyFile", "", 1, "weights.txt: 0 weights for 1 vertex"},
    {"NotANumber", "1\nabc\n1\n", 3, "weights.txt:2: 'abc' is not a number"},
    {"TwoOnOneLine", "1\n0.5 0.5\n", 2, "weights.txt:2: '0.5 0.5' is not a number"},
    {"BadNumberCrlf", "1\r\n1\r\n1,5\r\n", 3, "weights.txt:3: '1,5' is not a number"},
    {"Nan", "nan\n", 1, "weights.txt:1: weight 'nan' is not finite"},
    {"Infinite", "1\ninf\n", 2, "weights.txt:2: weight 'inf' is not finite"},
    {"TooLargeForFloat", "1e39\n", 1, "weights.txt:1: weight '1e39' is not finite"},
    {"EmptyLineBetween", "1\n\n1\n", 2, "weights.txt:2: empty line between weights"},
    {"EmptyLineBetweenComments", "1 # a\n# b\n \r\n# c\n1\n", 2, "weights.txt:3: empty line between weights"},
    {"TwoBeforeAComment", "1\n0.5 0.5 # two\n", 2, "weights.txt:2: '0.5 0.5' is not a number"},
    {"OnlyComments", "# nothing\n", 1, "weights.txt: 0 weights for 1 vertex"},
    {"RepeatedIndex", "0 1\n1 0.5\n0 0.25\n", 2, "weights.txt:3: vertex 0 is listed twice (first on line 1)"},
    {"IndexOutOfRange", "0 1\n2 1\n", 2, "weights.txt:2: vertex index 2 out of range (2 vertices)"},
    {"HugeIndex", "99999999999999999999999 1\n", 1,
     "weights.txt:1: vertex index '99999999999999999999999' out of range (1 vertex)"},
    {"NegativeIndex", "-1 1\n", 2, "weights.txt:1: '-1' is not a vertex index (a whole number from 0)"},
    {"FractionalIndex", "0.5 1\n", 2, "weights.txt:1: '0.5' is not a vertex index (a whole number from 0)"},
    {"WeightAmongPairs", "0 1\n0.5\n", 2, "weights.txt:2: '0.5' is not a vertex index and a weight"},
    {"ThreeTokensAmongPairs", "0 1\n1 1 1\n", 2, "weights.txt:2: '1 1 1' is not a vertex index and a weight"},
    {"ThreeTokensBeforeACommentAmongPairs", "0 1\n1 1 1 # x\n", 2,
     "weights.txt:2: '1 1 1' is not a vertex index and a weight"},
    {"PairWithBadWeight", "0 x\n", 1, "weights.txt:1: 'x' is not a number"},
    {"RepeatedIndexWithBadWeight", "0 1\n0 x\n", 1, "weights.txt:2: vertex 0 is listed twice (first on line 1)"},
    {"PairWithInfiniteWeight", "0 inf\n", 1, "weights.txt:1: weight 'inf' is not finite"},
    {"ThreeTokens", "0 1 2\n", 1, "weights.txt:1: '0 1 2' is not a number"},
};

class WeightsErrorTest : public testing::TestWithParam<WeightsErrorCase> {};

TEST_P(WeightsErrorTest, IsReported) {
  const WeightsErrorCase& c = GetParam();
  // Neither empty nor of the expected content, so both clearing the vector and filling it in part
  // would show.
  std::vector<float> weights = {7.0f};
  std::string error;
  EXPECT_FALSE(parseWeights(c.text, "weights.txt", c.expected, weights, error));
  EXPECT_EQ(c.error, error);
  EXPECT_EQ(std::vector<float>{7.0f}, weights);
}

INSTANTIATE_TEST_SUITE_P(Errors, WeightsErrorTest, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<WeightsErrorCase>& test) {
                           // GoogleTest builds the test's name from this, so the names in a table
                           // must be unique and made of letters and digits.
                           return std::string(test.param.name);
                         });

TEST(WeightsFileTest, ReadsFile) {
  ScratchDir dir;
  const std::string path = dir.file("weights.txt");
  // Binary mode writes the line ends just as given, so the file really holds CRLF.
  std::ofstream(path, std::ios::binary) << "0.25\r\n0.75\r\n";
  std::vector<float> weights;
  std::string error;
  ASSERT_TRUE(quil::io::readWeights(path, 2, weights, error)) << error;
  EXPECT_EQ((std::vector<float>{0.25f, 0.75f}), weights);
}

// The file is never created; the message must carry the whole path and the system's reason.
TEST(WeightsFileTest, MissingFileIsReported) {
  ScratchDir dir;
  const std::string path = dir.file("none.txt");
  std::vector<float> weights;
  std::string error;
  EXPECT_FALSE(quil::io::readWeights(path, 2, weights, error));
  EXPECT_EQ(path + ": cannot open: No such file or directory", error);
}

}  // namespace
