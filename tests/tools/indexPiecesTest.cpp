// Weights and membership files read in pieces, one thread each, against one piece: the same lists and the
// same first message, wherever the cuts fall (every count of pieces up to one per line).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/io/membersFile.h"
#include "tools/io/weightsFile.h"

namespace {

// Selects the parser that reads a case's text.
enum class Form { weights, members };

struct Case {
  const char* name;
  Form form;
  std::string text;
};

// Found by gtest through the argument's namespace. Without it a failure would dump the raw bytes
// of the case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Equal to the number of weights in kEight, so one weight more or less is an error.
constexpr std::size_t kVertices = 8;

// The end follows every line, the last one included. Cases that need an unfinished last line
// append it themselves.
std::string lines(std::initializer_list<const char*> list, const char* end = "\n") {
  std::string text;
  for (const char* line : list) text += std::string(line) + end;
  return text;
}

// Nine lines but eight weights: the comment line takes no vertex, so a piece that starts after it
// cannot tell its first vertex from the line number alone.
const std::string kEight = lines({"0.5", "1", "0", "0.25", "# c", "0.125", "1e-3", "2", "3"});

const Case kCases[] = {
    {"Weights", Form::weights, kEight},
    {"WeightsCrlf", Form::weights, lines({"0.5", "1", "0", "0.25", "0.125", "1e-3", "2", "3"}, "\r\n")},
    {"WeightsNoFinalLineEnd", Form::weights, kEight + "# last"},
    {"WeightsTrailingEmptyLines", Form::weights, kEight + "\n\n# x\n\n"},
    {"WeightsEmptyLinesAcrossPieces", Form::weights, lines({"1", "2", "3", "", "", "", "# c", "", "4", "5", "6"})},
    {"WeightsEmptyLineThenBadWeight", Form::weights, lines({"1", "2", "", "# c", "# d", "x", "5", "6"})},
    {"WeightsBadFirst", Form::weights, lines({"1", "y", "3", "4", "5", "6", "7", "8"})},
    {"WeightsBadMiddle", Form::weights, lines({"1", "2", "3", "4", "nan", "6", "7", "8"})},
    {"WeightsBadLast", Form::weights, lines({"1", "2", "3", "4", "5", "6", "7", "1 2 3"})},
    {"WeightsBadTwice", Form::weights, lines({"1", "2", "z", "4", "5", "6", "7", "inf"})},
    {"WeightsTooFew", Form::weights, lines({"1", "2", "3", "4", "5", "6", "7"})},
    {"WeightsTooMany", Form::weights, kEight + "9\n"},
    {"WeightsHugeToken", Form::weights, kEight.substr(0, 10) + std::string(100000, '1') + "x\n" + kEight},
    {"Pairs", Form::weights, lines({"# group", "7 0.5", "0 1", " 3\t0.25 # c", "", "5 1e-2"})},
    {"PairsListedTwiceAcrossPieces", Form::weights, lines({"7 0.5", "0 1", "3 0.25", "4 1", "5 1", "0 2", "6 1"})},
    {"PairsListedTwiceWithBadWeight", Form::weights, lines({"7 0.5", "0 1", "3 0.25", "4 1", "5 1", "0 x"})},
    {"PairsBadIndexThenTwice", Form::weights, lines({"7 0.5", "0 1", "-3 0.25", "4 1", "0 1"})},
    {"PairsOutOfRange", Form::weights, lines({"7 0.5", "0 1", "3 0.25", "4 1", "8 1"})},
    {"PairsHugeIndex", Form::weights, lines({"7 0.5", "0 1", "3 0.25"}) + std::string(5000, '9') + " 1\n"},
    {"PairsOneToken", Form::weights, lines({"7 0.5", "0 1", "3 0.25", "4", "5 1"})},
    {"Members", Form::members, lines({"# set", "7", "", "0", " 3 ", "5 # c", "1"})},
    {"MembersCrlfNoFinalLineEnd", Form::members, lines({"7", "0", "3"}, "\r\n") + "5"},
    {"MembersListedTwiceAcrossPieces", Form::members, lines({"7", "0", "3", "5", "1", "2", "0", "x"})},
    {"MembersTwoOnALine", Form::members, lines({"7", "0", "3", "5", "1 2", "4"})},
    {"MembersBadThenTwice", Form::members, lines({"7", "0", "3", "5", "1", "9", "7"})},
    {"MembersNone", Form::members, lines({"# none", "", "# still none"})},
    {"MembersHugeToken", Form::members, lines({"7", "0"}) + std::string(100000, '0') + "1\n3\n"},
};

// The list of the other form stays empty, so the test can compare both lists whatever the form.
struct Outcome {
  bool ok = false;
  std::vector<float> weights;
  std::vector<int32_t> members;
  std::string error;
};

// Reads the case with the given number of pieces. The file name is fixed for each form, so
// messages from different counts can be compared word for word.
Outcome read(const Case& c, std::size_t pieces) {
  Outcome out;
  out.ok = c.form == Form::weights ? quil::io::parseWeights(c.text, "w.txt", kVertices, out.weights, out.error, pieces)
                                   : quil::io::parseMembers(c.text, "m.txt", kVertices, out.members, out.error, pieces);
  return out;
}

class IndexPiecesTest : public testing::TestWithParam<Case> {};

TEST_P(IndexPiecesTest, ReadsAsOnePieceDoes) {
  const Case& c = GetParam();
  // The reading in one piece is the reference. This test pins no message of its own, so a fault
  // shared by all counts would not show here.
  const Outcome expected = read(c, 1);
  // Counts an unfinished last line too. When the text ends in a line end, this is one more than
  // its lines.
  const std::size_t lineCount = std::count(c.text.begin(), c.text.end(), '\n') + 1;
  // Goes past one piece per line, so that some pieces have nothing to read. For kEight, with nine
  // line ends, the counts run from 2 to 11.
  for (std::size_t pieces = 2; pieces <= lineCount + 1; ++pieces) {
    const Outcome outcome = read(c, pieces);
    EXPECT_EQ(expected.ok, outcome.ok) << pieces << " pieces";
    EXPECT_EQ(expected.error, outcome.error) << pieces << " pieces";
    EXPECT_EQ(expected.weights, outcome.weights) << pieces << " pieces";
    EXPECT_EQ(expected.members, outcome.members) << pieces << " pieces";
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, IndexPiecesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
