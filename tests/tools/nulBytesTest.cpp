// Bytes that are not text, in every text reader: the line that holds them is named.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/io/nulBytes.h"
#include "tools/io/objReader.h"
#include "binding/textPieces.h"
#include "tools/io/weightsFile.h"

namespace {

using namespace std::string_literals;

// The text is a std::string because it carries zero bytes in its middle, and a plain char pointer
// would end at the first one. The literals that hold such bytes take the s suffix for the same
// reason.
struct NulCase {
  const char* name;
  std::string text;
  const char* error;
};

void PrintTo(const NulCase& c, std::ostream* os) { *os << c.name; }

const std::string kMesh = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n";

const NulCase kObjCases[] = {
    {"AfterAValidMesh", kMesh + std::string(4096, '\0'), "mesh.obj:8: line holds NUL bytes (not a text file)"},
    {"InsideACoordinate", "v 0 0\0 0\n"s + kMesh, "mesh.obj:1: line holds NUL bytes (not a text file)"},
    {"InAComment", kMesh + "# \0\n"s, "mesh.obj:8: line holds NUL bytes (not a text file)"},
    {"AsAnUnknownKey", "v 0 0 0\n\0\0 1\n"s + kMesh, "mesh.obj:2: line holds NUL bytes (not a text file)"},
};

class ObjNulBytesTest : public testing::TestWithParam<NulCase> {};

TEST_P(ObjNulBytesTest, IsRefused) {
  quil::io::ObjMesh mesh;
  std::string error;
  EXPECT_FALSE(quil::io::parseObj(GetParam().text, "mesh.obj", mesh, error));
  EXPECT_EQ(GetParam().error, error);
}

INSTANTIATE_TEST_SUITE_P(Obj, ObjNulBytesTest, testing::ValuesIn(kObjCases),
                         [](const testing::TestParamInfo<NulCase>& test) { return std::string(test.param.name); });

const NulCase kWeightsCases[] = {
    {"AfterTheWeights", "1\n0.5\n\0\0\0"s, "w.txt:3: line holds NUL bytes (not a text file)"},
    {"InAComment", "# \0\n1\n0.5\n"s, "w.txt:1: line holds NUL bytes (not a text file)"},
    {"InAPair", "0 1\n1 0.5\0\n"s, "w.txt:2: line holds NUL bytes (not a text file)"},
};

class WeightsNulBytesTest : public testing::TestWithParam<NulCase> {};

TEST_P(WeightsNulBytesTest, IsRefused) {
  std::vector<float> weights;
  std::string error;
  // The 2 agrees with the two weights each text gives, as a plain list or as index and weight
  // pairs, so the count is no second reason to refuse.
  EXPECT_FALSE(quil::io::parseWeights(GetParam().text, "w.txt", 2, weights, error));
  EXPECT_EQ(GetParam().error, error);
}

INSTANTIATE_TEST_SUITE_P(Weights, WeightsNulBytesTest, testing::ValuesIn(kWeightsCases),
                         [](const testing::TestParamInfo<NulCase>& test) { return std::string(test.param.name); });

// Large texts are searched in pieces, one thread each: the earliest wins, wherever the pieces fall.
TEST(NulBytesTest, FirstOfSeveralInALargeTextIsNamed) {
  const std::string line = "v 0.000000 1.000000 2.000000\n";
  std::string text;
  while (text.size() < 5 * quil::io::kPieceBytes) text += line;
  const std::size_t lines = text.size() / line.size();
  // The zero bytes lie near the end, halfway and a third of the way in. A search that kept
  // whichever piece answered first could name one of the two later ones.
  text[text.size() - 3] = '\0';
  text[(lines / 2) * line.size() + 4] = '\0';
  text[(lines / 3) * line.size() + 9] = '\0';
  std::string error;
  // lines / 3 is the number of whole lines before the damaged one, hence the + 1: of 9 lines, the
  // fourth would be named.
  EXPECT_FALSE(quil::io::checkNoNulBytes(text, "a", error));
  EXPECT_EQ("a:" + std::to_string(lines / 3 + 1) + ": line holds NUL bytes (not a text file)", error);
}

TEST(NulBytesTest, TextWithoutThemPasses) {
  std::string error;
  // Control bytes and bytes above 127 pass here, as do carriage returns: the check is for zero
  // bytes, not for readable text.
  EXPECT_TRUE(quil::io::checkNoNulBytes("v 0 0 0\r\n\x01\xff\n", "a", error));
  EXPECT_TRUE(quil::io::checkNoNulBytes("", "a", error));
  EXPECT_TRUE(error.empty());
}

}  // namespace
