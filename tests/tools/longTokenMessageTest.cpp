// A token of file content in an error message is quoted cut short: a megabyte of digits in a file must
// not become a megabyte of message, whichever reader meets it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>

#include "binding/objMesh.h"
#include "tools/io/membersFile.h"
#include "tools/io/objReader.h"
#include "tools/io/weightsFile.h"

namespace {

// 1 << 20 nines, a value beyond the range of any index and of a finite float.
const std::string kMegabyte(1 << 20, '9');
// What the messages show of it.
const std::string kShown = "'" + std::string(40, '9') + "...'";
// A megabyte of leading zeros before a small number: read as that number.
const std::string kZeroPadded = std::string(1 << 20, '0') + "7";

// The parser's result is dropped, since the message is what the cases compare. The mesh has 5
// vertices, so index 7 is out of range.
std::string membersError(const std::string& text) {
  std::vector<int32_t> members;
  std::string error;
  quil::io::parseMembers(text, "m.txt", 5, members, error);
  return error;
}

// A line with one token is a weight, and a line with two is a vertex index and its weight. The
// cases use both forms to reach both messages.
std::string weightsError(const std::string& text) {
  std::vector<float> weights;
  std::string error;
  quil::io::parseWeights(text, "w.txt", 5, weights, error);
  return error;
}

std::string objError(const std::string& text) {
  quil::io::ObjMesh mesh;
  std::string error;
  quil::io::parseObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvn 0 0 1\n" + text, "t.obj", mesh, error);
  return error;
}

struct LongTokenCase {
  const char* name;
  // One of the three functions above, so that a single test body serves every reader.
  std::string (*read)(const std::string& text);
  std::string text;
  std::string error;
};

// Keeps the megabyte of text out of gtest's listings and failure output.
void PrintTo(const LongTokenCase& c, std::ostream* os) { *os << c.name; }

// A cut token keeps 40 characters, and a minus sign is one of them, which leaves 39 digits for the
// negative face index. Leading zeros do not make an index large: a megabyte of them before a 7 is
// reported as plain 7. A trailing x turns the digits from an index out of range into no index at
// all.
const LongTokenCase kCases[] = {
    {"MemberIndex", membersError, kMegabyte + "\n", "m.txt:1: vertex index " + kShown + " out of range (5 vertices)"},
    {"ZeroPaddedMemberIndex", membersError, kZeroPadded + "\n", "m.txt:1: vertex index 7 out of range (5 vertices)"},
    {"MemberNotAnIndex", membersError, "1\n" + kMegabyte + "x\n",
     "m.txt:2: " + kShown + " is not a vertex index (a whole number from 0)"},
    {"WeightIndex", weightsError, "0 1\n" + kMegabyte + " 1\n",
     "w.txt:2: vertex index " + kShown + " out of range (5 vertices)"},
    {"ZeroPaddedWeightIndex", weightsError, kZeroPadded + " 1\n", "w.txt:1: vertex index 7 out of range (5 vertices)"},
    {"Weight", weightsError, "1\n" + kMegabyte + "\n", "w.txt:2: weight " + kShown + " is not finite"},
    {"FaceIndex", objError, "f 1 2 " + kMegabyte + "\n", "t.obj:6: face index " + kShown + " out of range"},
    {"NegativeFaceIndex", objError, "f 1 2 -" + kMegabyte + "\n",
     "t.obj:6: face index '-" + std::string(39, '9') + "...' out of range"},
    {"ZeroPaddedFaceIndex", objError, "f 1 2 -" + kZeroPadded + "\n",
     "t.obj:6: face index -7 out of range (3 vertices so far)"},
    {"TextureIndex", objError, "f 1/1 2/1 3/" + kMegabyte + "\n",
     "t.obj:6: face texture index " + kShown + " out of range"},
    {"NormalIndex", objError, "f 1//1 2//1 3//" + kMegabyte + "\n",
     "t.obj:6: face normal index " + kShown + " out of range"},
    {"Coordinate", objError, "v 0 " + kMegabyte + " 0\n", "t.obj:6: coordinate " + kShown + " is not finite"},
};

class LongTokenMessageTest : public testing::TestWithParam<LongTokenCase> {};

TEST_P(LongTokenMessageTest, IsQuotedCutShort) {
  const LongTokenCase& c = GetParam();
  const std::string error = c.read(c.text);
  // Comparing the first 200 characters keeps a failure readable even if the whole token got into
  // the message. The next check bounds the full length.
  EXPECT_EQ(c.error, error.substr(0, 200));
  EXPECT_LT(error.size(), 200u);
}

INSTANTIATE_TEST_SUITE_P(Readers, LongTokenMessageTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LongTokenCase>& p) { return std::string(p.param.name); });

}  // namespace
