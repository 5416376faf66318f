// The one-pass reader and the chunked writer against the line-by-line ones they replaced: the same lists,
// spans, messages and output bytes on tricky files and on thousands of mangled ones. And the layout
// fingerprint that lets the frames of a sequence skip their faces.
#include <bit>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/io/objReader.h"
#include "tools/io/objWriter.h"
#include "tests/tools/objReference.h"
#include "tests/tools/scratchDir.h"

namespace {

using quil::io::ObjMesh;

// Both members own their text, since some cases are built at run time by manyVertices or from long
// repeated strings.
struct Case {
  std::string name;
  std::string text;
};

// Names the case in test listings and failures.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Gives n vertices and n texture coordinates in turn, then faces that mix absolute and relative
// indices. For i = 3 the lines are "v 3.25 -3e-3 3e+2" and "vt 3.5 0.125". The line end is a
// parameter so that the same content can be read with CRLF, where lines are one byte longer.
std::string manyVertices(int n, const std::string& lineEnd) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    text += "v " + std::to_string(i) + ".25 -" + std::to_string(i) + "e-3 " + std::to_string(i % 7) + "e+2" + lineEnd;
    text += "vt " + std::to_string(i % 10) + ".5 0.125" + lineEnd;
  }
  // The bound keeps i + 2 a valid index: n = 5 gives faces for i = 1 and i = 3. The first is "f
  // 1/1 2/-1 -1/3", and as the faces follow all the vertices, its -1 means vertex n and texture
  // coordinate n.
  for (int i = 1; i + 2 <= n; i += 2)
    text += "f " + std::to_string(i) + "/" + std::to_string(i) + " " + std::to_string(i + 1) + "/-1 -1/" +
            std::to_string(i + 2) + lineEnd;
  return text;
}

// Not all of these texts are sound. Where the reference refuses one, the test compares the
// messages instead of the lists, so a case needs no expected result here. The long cases put lines
// across the places where a reader or writer working in blocks would have to stop and go on.
std::vector<Case> trickyCases() {
  return {
      {"Comments", "# head\nv 1 2 3 # tail\nv 4#5\nv 4 5 6#c\nv 7 8 9\n#v 1 1 1\nf 1 2 3 # f 9 9 9\n"},
      {"Crlf", "v 1 2 3\r\nv 4 5 6\r\nv 7 8 9\r\nvt 0 0\r\nf 1/1 2/1 3/1\r\n"},
      {"LoneCarriageReturns", "v 1\r2\r3\rv 4 5 6\nv\r7 8 9\nf 1 2 3\r\r\n"},
      {"RelativeIndices", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvn 0 0 1\nf -3/-2/-1 -2/-1/-1 -1//-1\n"},
      {"RelativeTooFar", "v 0 0 0\nv 1 0 0\nf -1 -2 -3\n"},
      {"Exponents", "v 1e5 -2.5E-3 +3e+2\nv 1e-400 -1e-400 4.9e-324\nv 1e308 .5 5.\nvt 1e-50 3e38\nf 1 2 3\n"},
      {"PlusSigns", "v +1 +.5 +0\nv 1 2 3\nv 4 5 6\nf +1 2 3\n"},
      {"Infinities", "v inf 0 0\n"},
      {"NanForms", "v nan(123) 0 0\n"},
      {"HugeIndex", "v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1 2 99999999999999999999999\n"},
      {"NegativeZeroIndex", "v 0 0 0\nv 0 0 0\nv 0 0 0\nf -0 1 2\n"},
      {"LeadingZeros", "v 0 0 0\nv 0 0 0\nv 0 0 0\nf 001 02 3\n"},
      {"LongDigitRuns",
       "v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1 0000000000000000002 000000000000000003\n"
       "f -000000000000000001 999999999999999999 -9223372036854775808\n"},
      {"SlashForms", "v 0 0 0\nv 0 0 0\nv 0 0 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2//1 3/1\n"},
      {"TrailingSlash", "v 0 0 0\nv 0 0 0\nv 0 0 0\nvt 0 0\nf 1/1/ 2 3\n"},
      {"BlanksEverywhere", "  v\t 1 \v2\f 3  \n\tf 1 1 1\t\n"},
      {"NormalsAndLibraries",
       "mtllib a.mtl  b c#x\nmtllib\nmtllib # none\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n"
       "vn 0 0\nvn 1 2 3 4\nvn\t0 0 1 # n\nvn# c\nf 1//1 2//-1 3//2\nf 1 2 3\n"},
      {"ByteOrderMark", "\xEF\xBB\xBFv 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n"},
      {"NoFinalNewline", "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3"},
      {"KeysGlued", "v1 2 3\nvt0 0\nf1 2 3\nv 1 2 3\n"},
      {"ControlBytesInToken", "v 1 \x01\x02 3\n"},
      {"VeryLongLine",
       "v 1 2 3\n# " + std::string(3 << 20, 'x') + "\nv 4 5 6\nv 7 8 9 " + std::string(100000, ' ') + "\nf 1 2 3\n"},
      {"LongerThanAChunk", manyVertices(40000, "\n")},
      {"LongerThanAChunkCrlf", manyVertices(20000, "\r\n")},
  };
}

// Applies one to four random edits to a copy of the seed: insert a byte, erase one or replace one.
// The bytes come from those that mean something in an OBJ file, plus one control byte, so that
// many edits still give nearly sound lines. The generator is passed by reference, so its state
// runs on and later calls give other texts.
std::string mangled(const std::string& seed, std::mt19937& rng) {
  static const std::string kBytes = "0123456789-+.eE/ \t\r\n#vtnf\x01";
  std::string text = seed;
  std::uniform_int_distribution<int> edits(1, 4);
  for (int k = edits(rng); k > 0; --k) {
    // Made anew for each edit because the length changes. The range includes text.size(), where an
    // insert appends; erase and replace have no byte there and do nothing, which also covers a
    // text that has become empty.
    std::uniform_int_distribution<std::size_t> at(0, text.size());
    std::uniform_int_distribution<std::size_t> pick(0, kBytes.size() - 1);
    const std::size_t where = at(rng);
    switch (rng() % 3) {
      case 0: text.insert(where, 1, kBytes[pick(rng)]); break;
      case 1:
        if (where < text.size()) text.erase(where, 1);
        break;
      default:
        if (where < text.size()) text[where] = kBytes[pick(rng)];
        break;
    }
  }
  return text;
}

void expectSameSpans(const std::vector<quil::io::VertexLineSpan>& expected,
                     const std::vector<quil::io::VertexLineSpan>& spans, const char* what) {
  // The sizes must agree before the loop indexes both lists. A fatal assertion leaves just this
  // helper, so the caller goes on to its other comparisons.
  ASSERT_EQ(expected.size(), spans.size()) << what;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    EXPECT_EQ(expected[k].begin, spans[k].begin) << what << " " << k;
    EXPECT_EQ(expected[k].end, spans[k].end) << what << " " << k;
  }
}

// Both readers on one text: the same outcome, and on success the same lists and the same written file.
void expectSameAsReference(const std::string& text) {
  objreference::Mesh expected;
  std::string expectedError;
  const bool expectedOk = objreference::parse(text, "t.obj", expected, expectedError);
  ObjMesh mesh;
  std::string error;
  const bool ok = quil::io::parseObj(text, "t.obj", mesh, error);
  // Shows the message of the reader that refused: the reference's if the new reader accepted the
  // text, otherwise the new reader's own.
  ASSERT_EQ(expectedOk, ok) << (ok ? expectedError : error);
  if (!ok) {
    EXPECT_EQ(expectedError, error);
    return;
  }
  EXPECT_EQ(expected.positions, mesh.positions);
  // The reference keeps (u, v) pairs.
  std::vector<float> u, v;
  // Splits the pairs into the two separate lists of ObjMesh: {0, 0.5, 1, 0.25} becomes u = {0, 1}
  // and v = {0.5, 0.25}. The k + 1 in the condition keeps the second read within the list.
  for (std::size_t k = 0; k + 1 < expected.uvs.size(); k += 2)
    u.push_back(expected.uvs[k]), v.push_back(expected.uvs[k + 1]);
  EXPECT_EQ(u, mesh.u);
  EXPECT_EQ(v, mesh.v);
  EXPECT_EQ(expected.faceCounts, mesh.faceCounts);
  EXPECT_EQ(expected.faceVertices, mesh.faceVertices);
  EXPECT_EQ(expected.faceUvs, mesh.faceUvs);
  expectSameSpans(expected.vertexLineSpans, mesh.vertexLineSpans, "vertex");
  expectSameSpans(expected.normalLineSpans, mesh.normalLineSpans, "normal");
  expectSameSpans(expected.mtllibSpans, mesh.mtllibSpans, "mtllib");
  EXPECT_EQ(expected.faceNormals, mesh.faceNormals);
  // The mesh has to keep its source text, as the spans are offsets into it and the writer copies
  // the bytes between them.
  EXPECT_EQ(text, mesh.text.view());
  std::vector<double> moved = mesh.positions;
  // Moves the points so that the writer has new numbers to format and can't pass by copying the
  // input. A 2 at k = 3 becomes 2 * 1.5 + 0.1 * 3, about 3.3. The 1e308 of the Exponents case
  // becomes 1.5e308, which is still finite.
  for (std::size_t k = 0; k < moved.size(); ++k) moved[k] = moved[k] * 1.5 + 0.1 * static_cast<double>(k % 5);
  const std::string reference = objreference::writeWithPositions(expected, moved);
  // Compared inside EXPECT_TRUE, so a difference in a text of several megabytes doesn't print both
  // files.
  EXPECT_TRUE(reference == quil::io::writeObjWithPositions(mesh, moved));
  std::string threaded;
  // The comma makes the lambda return true, which asks for the next piece, instead of the string
  // that append gives back. Three threads must yield the same bytes in the same order.
  EXPECT_TRUE(quil::io::writeObjWithPositions(
      mesh, moved, [&](std::string_view piece) { return threaded.append(piece), true; }, 3));
  EXPECT_TRUE(reference == threaded);
}

class ObjFastPathTest : public testing::TestWithParam<Case> {};

TEST_P(ObjFastPathTest, ReadsAndWritesAsTheReferenceDoes) { expectSameAsReference(GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Tricky, ObjFastPathTest, testing::ValuesIn(trickyCases()),
                         [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(ObjFastPathMangledTest, MangledFilesReadAsTheReferenceReadsThem) {
  const std::vector<std::string> seeds = {
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1 4/-1/1\n",
      "# c\nmtllib m.mtl n.mtl # c\nv 1.5e3 -2 3 1\nvt .5 .25\nf -1/-1 1/1 1//1\nv 4 5 6 1 0 0\nvn 1 0 0\nf 1 2 2\n",
      "v 1 2 3\r\nv 4 5 6\r\nv 7 8 9\r\nf 1 2 3 # x\r\n",
  };
  // A fixed seed makes a failing round come back when the test is run again with the same standard
  // library.
  std::mt19937 rng(20261218);
  for (int round = 0; round < 4000; ++round) {
    const std::string text = mangled(seeds[static_cast<std::size_t>(round) % seeds.size()], rng);
    // Prints the text with its control bytes escaped, so a failing one can be copied into
    // trickyCases.
    SCOPED_TRACE(testing::Message() << "round " << round << ": " << testing::PrintToString(text));
    expectSameAsReference(text);
    // Assertions in the helper don't end this loop, so it checks for failures itself and stops at
    // the first bad text instead of reporting thousands.
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

// A writer that hands its text on in pieces hands on every byte, in order, and stops when told to.
TEST(ObjChunkedWriterTest, PiecesAreBoundedAndStopWhenRefused) {
  ObjMesh mesh;
  std::string error;
  ASSERT_TRUE(quil::io::parseObj(manyVertices(60000, "\n"), "t.obj", mesh, error)) << error;
  std::vector<std::size_t> sizes;
  std::string joined;
  // Returning true asks for more. The sizes are noted to check the bound on a piece, the joined
  // text to check that nothing is lost or repeated between pieces.
  ASSERT_TRUE(quil::io::writeObjWithPositions(mesh, mesh.positions, [&](std::string_view piece) {
    sizes.push_back(piece.size());
    joined.append(piece);
    return true;
  }));
  ASSERT_GT(sizes.size(), 2u);
  // A piece may run past kObjChunkBytes, but not past twice that. The threaded writer below is
  // held to the same bound.
  for (std::size_t size : sizes) EXPECT_LE(size, 2 * quil::io::kObjChunkBytes);
  EXPECT_EQ(quil::io::writeObjWithPositions(mesh, mesh.positions), joined);
  // Formatted on threads: the same bytes.
  for (unsigned threads : {2u, 3u, 8u}) {
    std::string threaded;
    ASSERT_TRUE(quil::io::writeObjWithPositions(
        mesh, mesh.positions,
        [&](std::string_view piece) {
          EXPECT_LE(piece.size(), 2 * quil::io::kObjChunkBytes);
          threaded.append(piece);
          return true;
        },
        threads));
    EXPECT_TRUE(threaded == joined) << threads << " threads";
  }
  int threadedCalls = 0;
  // The third call returns false and must be the last, even though other threads may have further
  // pieces ready. The count would pass 3 if a finished piece were still handed on.
  EXPECT_FALSE(quil::io::writeObjWithPositions(
      mesh, mesh.positions, [&](std::string_view) { return ++threadedCalls < 3; }, 4));
  EXPECT_EQ(3, threadedCalls);
  int calls = 0;
  EXPECT_FALSE(quil::io::writeObjWithPositions(mesh, mesh.positions, [&](std::string_view) { return ++calls < 2; }));
  EXPECT_EQ(2, calls);
}

struct LayoutCase {
  std::string name;
  std::string frame;  // against kFirstFrame
  bool sameLayout;
};

// Names the case in test listings and failures.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// The second vertex has a w, and the vt line stands between v lines, so the cases can change what
// follows the coordinates or the order of the lines. Its last corner, -1/1, means the third
// vertex.
const std::string kFirstFrame = "# f1\nv 0 0 0\nv 1 0 0 1\nvt 0 0\nv 1 1 0\nf 1/1 2/1 -1/1\n";

class ObjLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ObjLayoutTest, OnlyPositionsMayDiffer) {
  const LayoutCase& c = GetParam();
  ObjMesh first;
  std::string error;
  // The layout has to be asked for in the options. The text isn't needed, because the frame is
  // checked against the layout and not against the first file's bytes.
  ASSERT_TRUE(quil::io::parseObj(kFirstFrame, "1.obj", first, error, {.keepText = false, .layout = true})) << error;
  ScratchDir dir;
  const std::string path = dir.file("2.obj");
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read. Binary mode keeps the line ends as given.
  std::ofstream(path, std::ios::binary) << c.frame;
  quil::io::FileText buffer;
  std::vector<double> positions;
  EXPECT_EQ(c.sameLayout, quil::io::readObjPositions(path, first.layout, buffer, positions));
  // When the layout differs the caller has to read the frame in full, so nothing is expected of
  // positions.
  if (!c.sameLayout) return;
  ObjMesh full;
  // A full read of the same frame shows that the shortcut is sound: its positions are the same,
  // and the faces and texture coordinates taken over from the first frame are the ones this frame
  // really has.
  ASSERT_TRUE(quil::io::parseObj(c.frame, "2.obj", full, error)) << error;
  EXPECT_EQ(full.positions, positions);
  EXPECT_EQ(first.faceVertices, full.faceVertices);
  EXPECT_EQ(first.faceUvs, full.faceUvs);
  EXPECT_EQ(first.u, full.u);
  EXPECT_EQ(first.v, full.v);
}

// NewPositions also changes the blanks between coordinates, which is allowed. A changed w or
// comment counts as another layout although the faces are the same. VertexMovedPastUv has the same
// lines in another order, and BadVertex fails on its number alone.
INSTANTIATE_TEST_SUITE_P(
    Frames, ObjLayoutTest,
    testing::Values(
        LayoutCase{"Same", kFirstFrame, true},
        LayoutCase{"NewPositions", "# f1\nv 0.5 -1e3 7\nv 1\t  2 3 1\nvt 0 0\nv 9 9 9\nf 1/1 2/1 -1/1\n", true},
        LayoutCase{"OtherFace", "# f1\nv 0 0 0\nv 1 0 0 1\nvt 0 0\nv 1 1 0\nf 1/1 -1/1 2/1\n", false},
        LayoutCase{"OtherUv", "# f1\nv 0 0 0\nv 1 0 0 1\nvt 0 1\nv 1 1 0\nf 1/1 2/1 -1/1\n", false},
        LayoutCase{"VertexMovedPastUv", "# f1\nv 0 0 0\nv 1 0 0 1\nv 1 1 0\nvt 0 0\nf 1/1 2/1 -1/1\n", false},
        LayoutCase{"OtherW", "# f1\nv 0 0 0\nv 1 0 0 2\nvt 0 0\nv 1 1 0\nf 1/1 2/1 -1/1\n", false},
        LayoutCase{"OtherComment", "# f2\nv 0 0 0\nv 1 0 0 1\nvt 0 0\nv 1 1 0\nf 1/1 2/1 -1/1\n", false},
        LayoutCase{"BadVertex", "# f1\nv 0 x 0\nv 1 0 0 1\nvt 0 0\nv 1 1 0\nf 1/1 2/1 -1/1\n", false},
        LayoutCase{"Empty", "", false}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

// A file that can't be opened gives plain false, with no message: for the caller it is the same
// answer as a different layout.
TEST(ObjLayoutTest, MissingFileIsNotTheSameLayout) {
  quil::io::FileText buffer;
  std::vector<double> positions;
  EXPECT_FALSE(quil::io::readObjPositions("/nonexistent/frame.obj", quil::io::ObjLayout{}, buffer, positions));
}

}  // namespace

namespace {

// Random plain decimals of up to 20 digits with the point anywhere: every one must read to the value
// from_chars gives, for the doubles of v lines and the floats of vt lines alike, bit for bit.
TEST(ObjFastPathDecimalTest, DecimalsReadAsFromCharsReadsThem) {
  std::mt19937 rng(7);
  std::string text;
  std::vector<std::string> tokens;
  for (int k = 0; k < 30000; ++k) {
    // Up to 20 digits goes beyond the 19 that are sure to fit in 64 bits, so a reader that gathers
    // digits in an integer meets its limit here.
    const int digits = 1 + static_cast<int>(rng() % 20);
    std::string token = rng() % 2 ? "-" : "";
    const int point = static_cast<int>(rng() % static_cast<unsigned>(digits + 1));
    for (int d = 0; d < digits; ++d) {
      // The point goes before digit number point, and is left out one time in four. With 3 digits,
      // point 0 gives ".ddd", while point 3 is never reached and gives a whole number.
      if (d == point && rng() % 4 != 0) token += '.';
      token += static_cast<char>('0' + rng() % 10);
    }
    tokens.push_back(token);
  }
  // Three tokens make one v line, and the first two are used again for the vt line. Token k + axis
  // is therefore positions[k + axis], and the same token is u or v number k / 3.
  for (std::size_t k = 0; k + 2 < tokens.size(); k += 3)
    text +=
        "v " + tokens[k] + " " + tokens[k + 1] + " " + tokens[k + 2] + "\nvt " + tokens[k] + " " + tokens[k + 1] + "\n";
  ObjMesh mesh;
  std::string error;
  ASSERT_TRUE(quil::io::parseObj(text, "t.obj", mesh, error)) << error;
  for (std::size_t k = 0; k + 2 < tokens.size(); k += 3) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const std::string& token = tokens[k + axis];
      double expected = 0.0;
      std::from_chars(token.data(), token.data() + token.size(), expected);
      // Compares bits, because -0.0 == 0.0 would hide a lost sign on a token such as "-0".
      ASSERT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(mesh.positions[k + axis]))
          << token;
      // The third token of a group stands on the v line alone.
      if (axis == 2) continue;
      float expectedFloat = 0.0f;
      // Converted straight to float: going through the double above could round twice and give a
      // neighbouring float.
      std::from_chars(token.data(), token.data() + token.size(), expectedFloat);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(expectedFloat),
                std::bit_cast<std::uint32_t>((axis == 0 ? mesh.u : mesh.v)[k / 3]))
          << token;
    }
  }
}

}  // namespace
