// The reader cut into pieces, one thread each, against the same reader in one piece: the same lists, spans,
// layout and messages, wherever the cuts fall. Every text is read in every count of pieces up to one per
// line, so that each line boundary is a cut in some read.
#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/io/objReader.h"
#include "binding/textPieces.h"
#include "tests/tools/scratchDir.h"

namespace {

using quil::io::ObjMesh;
using quil::io::ObjReadOptions;

struct Case {
  const char* name;
  std::string text;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string repeated(const std::string& line, int n) {
  std::string text;
  for (int k = 0; k < n; ++k) text += line;
  return text;
}

// Eight lines: four vertices, three texture coordinates and one normal. Lines added after it start
// at number 9, and the indices in the cases below are chosen against these counts.
const std::string kGrid = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n";

const Case kCases[] = {
    {"Sound", kGrid + "f 1/1 2/2 3/3\nf 1/1 3/3 4/3\n"},
    {"ErrorInFirstPiece", "v 0 0 x\n" + kGrid + repeated("f 1 2 3\n", 6)},
    {"ErrorInMiddlePiece", kGrid + repeated("f 1 2 3\n", 4) + "f 1 2\n" + repeated("f 1 2 3\n", 4)},
    {"ErrorInLastPiece", kGrid + repeated("f 1 2 3\n", 8) + "vt nan\n"},
    {"ErrorsInTwoPieces", kGrid + "f 1 0 3\n" + repeated("f 1 2 3\n", 8) + "v 1 2\n"},
    {"ErrorsOnOneLine", kGrid + repeated("f 1 2 3\n", 4) + "f -9 1 x\n" + repeated("f 1 2 3\n", 4)},
    {"RelativeAcrossPieces", kGrid + repeated("v 2 2 2\nvt 0.5 0.5\nvn 1 0 0\nf -1/-1/-1 -2/-2/-2 -5/-3/-1\n", 4)},
    {"RelativeTooFarLater", kGrid + repeated("f -1 -2 -3\n", 5) + "f -1 -2 -5\n" + repeated("f 1 2 3\n", 3)},
    {"RelativeUvTooFar", kGrid + repeated("f 1/-1 2/-2 3/-3\n", 5) + "f 1/-4 2 3\n"},
    {"RelativeNormalTooFar", kGrid + repeated("f 1//-1 2 3\n", 5) + "f 1//-2 2 3\n"},
    {"AbsoluteOutOfRangeLater", kGrid + repeated("f 1 2 3\n", 5) + "f 1 2 9\n" + repeated("f 1 2 3\n", 3)},
    {"UvOutOfRangeEarlier", kGrid + "f 1/7 2 3\n" + repeated("f 1 2 3\n", 5) + "f 1 2 9\n"},
    {"NormalOutOfRangeTwice", kGrid + "f 1//4 2 3\n" + repeated("f 1 2 3\n", 5) + "f 1//4 2 3\nf 1//2 2 3\n"},
    {"NormalsFromALaterPiece", kGrid + repeated("f 1 2 3\n", 6) + "f 1//1 2//1 3\n" + repeated("f 1 2 3\n", 2)},
    {"NormalsInTheFirstPieceOnly", "f 1//1 2//1 3\n" + kGrid + repeated("f 1 2 3\n", 6)},
    {"Crlf", repeated("v 1 2 3\r\nvt 0 0\r\n", 5) + repeated("f 1/1 -1/-1 2/2\r\n", 5)},
    {"CrlfErrorLast", repeated("v 1 2 3\r\n", 5) + repeated("f 1 2 3\r\n", 5) + "f 1 2 6\r\n"},
    {"LoneCarriageReturns", "v 1\r2\r3\rv 4 5 6\nv\r7 8 9\nf 1 2 3\r\r\nf 3 2 1\r\n"},
    {"LinesOfOneLength", repeated("v 1 2 3\n", 8) + repeated("f 1 2 3\n", 8)},
    {"NoFinalLineEnd", kGrid + repeated("f 1 2 3\n", 5) + "f 1 2 3"},
    {"NoFinalLineEndBad", kGrid + repeated("f 1 2 3\n", 5) + "f 1 2"},
    {"EmptyLinesAndComments", "\n\n# a\n" + kGrid + "\n\n#\n" + repeated("f 1 2 3 # c\n\n", 5) + "#end"},
    {"ByteOrderMark", "\xEF\xBB\xBF" + kGrid + repeated("f 1 2 3\n", 5)},
    {"ByteOrderMarkAlone", "\xEF\xBB\xBF"},
    {"OnlyBlankLines", "\n\n\n\n\n"},
    {"NoVerticesButFaces", repeated("f 1 2 3\n", 5)},
    {"LibrariesAndNormalsEverywhere",
     "mtllib a b\n" + kGrid + "vn 0 0\nmtllib c # d\n" + repeated("f 1//2 2//1 3//-1\nmtllib e\nvn 1 2 3 4\n", 4)},
    {"HugeComment", kGrid + "# " + std::string(200000, 'x') + "\n" + repeated("f 1 2 3\n", 5)},
    {"HugeNumber", kGrid + "v 1 2 " + std::string(100000, '7') + "\n" + repeated("f 1 2 3\n", 5)},
    {"HugeBadToken", kGrid + repeated("f 1 2 3\n", 5) + "v 1 2 " + std::string(100000, 'z') + "\n"},
    {"HugeIndex", kGrid + repeated("f 1 2 3\n", 5) + "f 1 2 " + std::string(5000, '9') + "\n"},
    {"HugeBlankRun", kGrid + "v 1 2 3" + std::string(100000, ' ') + "\n" + repeated("f 1 2 3\n", 5)},
};

// Everything the read gives, the text aside.
void expectSameMesh(const ObjMesh& expected, const ObjMesh& mesh) {
  // Flattens the spans to begin, end, begin, end, so that one comparison covers their number and
  // their offsets.
  const auto spans = [](const std::vector<quil::io::VertexLineSpan>& list) {
    std::vector<std::size_t> flat;
    for (const auto& span : list) flat.insert(flat.end(), {span.begin, span.end});
    return flat;
  };
  EXPECT_EQ(expected.positions, mesh.positions);
  EXPECT_EQ(expected.u, mesh.u);
  EXPECT_EQ(expected.v, mesh.v);
  EXPECT_EQ(expected.faceCounts, mesh.faceCounts);
  EXPECT_EQ(expected.faceVertices, mesh.faceVertices);
  EXPECT_EQ(expected.faceUvs, mesh.faceUvs);
  EXPECT_EQ(expected.faceNormals, mesh.faceNormals);
  EXPECT_EQ(spans(expected.vertexLineSpans), spans(mesh.vertexLineSpans));
  EXPECT_EQ(spans(expected.normalLineSpans), spans(mesh.normalLineSpans));
  EXPECT_EQ(spans(expected.mtllibSpans), spans(mesh.mtllibSpans));
  EXPECT_TRUE(expected.layout == mesh.layout);
}

// The part after the last line end counts as a line even when it is empty: "a\n" gives 2.
std::size_t lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n') + 1; }

// One piece and every other count up to one per line, each with and without the text kept.
void expectSameInEveryCut(const std::string& text) {
  for (const bool keepText : {true, false}) {
    ObjMesh expected;
    std::string expectedError;
    // The read in one piece is the measure. Its outcome isn't checked here, as sound and broken
    // texts are both welcome.
    const bool expectedOk =
        quil::io::parseObj(text, "t.obj", expected, expectedError, {.keepText = keepText, .layout = true, .pieces = 1});
    // Goes one past the line count, so the reader is also asked for more pieces than it can cut.
    for (std::size_t pieces = 2; pieces <= lineCount(text) + 1; ++pieces) {
      SCOPED_TRACE(testing::Message() << pieces << " pieces, text " << (keepText ? "kept" : "not kept"));
      ObjMesh mesh;
      std::string error;
      const ObjReadOptions options{.keepText = keepText, .layout = true, .pieces = pieces};
      ASSERT_EQ(expectedOk, quil::io::parseObj(text, "t.obj", mesh, error, options)) << error;
      // Compared on success as well, where a message left behind by one piece would show up.
      EXPECT_EQ(expectedError, error);
      // A refused text has no lists to compare: the outcome and the message are all there is.
      if (expectedOk) expectSameMesh(expected, mesh);
    }
  }
}

class ObjPiecesTest : public testing::TestWithParam<Case> {};

TEST_P(ObjPiecesTest, ReadsAsOnePieceDoes) { expectSameInEveryCut(GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Texts, ObjPiecesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

// The frames of a sequence: only their v lines are parsed, and their layout is checked against the first's.
TEST_P(ObjPiecesTest, FramePositionsReadAsInOnePiece) {
  const std::string& text = GetParam().text;
  ScratchDir dir;
  const std::string path = dir.file("frame.obj");
  std::ofstream(path, std::ios::binary) << text;
  ObjMesh first;
  std::string error;
  // The result is not checked, since many of the texts are refused. The frame reads below must
  // then still agree with each other, whatever layout they are given.
  quil::io::parseObj(text, "t.obj", first, error, {.keepText = false, .layout = true, .pieces = 1});
  // One buffer serves the reads in turn, so what an earlier read left in it must not affect the
  // next.
  quil::io::FileText buffer;
  std::vector<double> expected;
  // The last argument is the number of pieces, and this read in one piece is the measure for the
  // loop.
  const bool expectedOk = quil::io::readObjPositions(path, first.layout, buffer, expected, 1);
  for (std::size_t pieces = 2; pieces <= lineCount(text) + 1; ++pieces) {
    std::vector<double> positions;
    EXPECT_EQ(expectedOk, quil::io::readObjPositions(path, first.layout, buffer, positions, pieces)) << pieces;
    // Positions are compared after a successful read alone; after a refusal their content isn't
    // specified here.
    if (expectedOk) {
      EXPECT_EQ(expected, positions) << pieces << " pieces";
    }
  }
}

// Random edits of a sound file reach the messages no table lists.
TEST(ObjPiecesMangledTest, MangledFilesReadAsInOnePiece) {
  static const std::string kBytes = "0123456789-+./ \t\r\n#vtnf";
  const std::string seed = kGrid + "vn 1 0 0\nf 1/1/1 2/2/2 3/3/2\nf -1/-1 -2/-2 -3/-3\nf 1//-1 2//1 4//2\n";
  std::mt19937 rng(20270102);
  for (int round = 0; round < 120; ++round) {
    std::string text = seed;
    for (int edit = 0; edit < 3; ++edit) {
      // Edits replace bytes and keep the length, so the index stays in range. A line end may be
      // lost or gained, which is why the helper counts the lines of each text anew.
      const std::size_t at = rng() % text.size();
      text[at] = kBytes[rng() % kBytes.size()];
    }
    SCOPED_TRACE(testing::Message() << "text: " << testing::PrintToString(text));
    // Stops at the first round with a fatal failure; without this wrapper the helper's ASSERT
    // would end the helper and the rounds would go on.
    ASSERT_NO_FATAL_FAILURE(expectSameInEveryCut(text));
  }
}

TEST(TextPiecesTest, CutsJustPastLineEndsAndCoversTheText) {
  const std::string text = "ab\ncd\r\nefgh\n\nij";
  for (std::size_t count = 1; count <= 8; ++count) {
    // The cut starts at 1 and not at 0, as it must when leading bytes such as a byte order mark
    // are skipped. The offsets stay relative to the whole text.
    const std::vector<quil::io::TextPiece> pieces = quil::io::cutAtLineEnds(text, 1, count);
    ASSERT_FALSE(pieces.empty());
    // Fewer pieces than asked for are allowed: this text has five lines, and the counts go up to
    // 8.
    EXPECT_LE(pieces.size(), count);
    EXPECT_EQ(1u, pieces.front().begin);
    EXPECT_EQ(text.size(), pieces.back().end);
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
      // Just the last piece may be empty. Each of the others ends behind a '\n', so "\r\n" is not
      // split, and the next begins where it ends, so no byte is lost or read twice.
      EXPECT_LT(pieces[k].begin, pieces[k].end);
      EXPECT_EQ('\n', text[pieces[k].end - 1]) << count << " pieces, piece " << k;
      EXPECT_EQ(pieces[k].end, pieces[k + 1].begin);
    }
  }
}

TEST(TextPiecesTest, ALineEndingAtAnEvenShareIsCutThere) {
  const std::string text = "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n";
  const std::vector<quil::io::TextPiece> pieces = quil::io::cutAtLineEnds(text, 0, 4);
  ASSERT_EQ(4u, pieces.size());
  // Four lines of 8 bytes make even shares of 8, 16 and 24, each already the start of a line. A
  // search that began at the share itself would run on to the next line end and give fewer pieces.
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(8 * k, pieces[k].begin);
}

TEST(TextPiecesTest, NumbersLinesFromTheTextsStart) {
  const std::string text = "a\nb\n\nc\r\nd\ne";
  std::vector<quil::io::TextPiece> pieces = quil::io::cutAtLineEnds(text, 0, 3);
  quil::io::numberPieceLines(text, pieces);
  for (const quil::io::TextPiece& piece : pieces)
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.begin() + piece.begin, '\n')), piece.lineBase);
}

TEST(TextPiecesTest, SmallTextsStayInOnePiece) {
  // Zero leaves the count to the size of the text. A count that is given is taken as it is, even
  // for 10 bytes, and that is how the tests above can cut tiny texts.
  EXPECT_EQ(1u, quil::io::pieceCount(quil::io::kPieceBytes - 1, 0));
  EXPECT_EQ(5u, quil::io::pieceCount(10, 5));
}

}  // namespace
