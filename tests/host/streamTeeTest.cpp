// While a session lives, every line written to std::cout or std::cerr is also an event.
#include <gtest/gtest.h>
#include <quilhost/session.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Kind = quilhost::HostEvent::Kind;

// The pieces are written one after another, and lines are the events that must result. The two
// lists may differ in length, because a line break ends an event and a write does not.
struct TeeCase {
  const char* name;
  bool toErr;
  std::vector<std::string> pieces;
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TeeCase& c, std::ostream* os) { *os << c.name; }

// LineInPieces makes three writes but one event, while TwoLinesInOneWrite makes one write and two
// events.
const TeeCase kTeeCases[] = {
    {"OneLine", false, {"hallo\n"}, {"hallo"}},
    {"TwoLinesInOneWrite", true, {"first\nsecond\n"}, {"first", "second"}},
    {"LineInPieces", false, {"par", "ti", "al\n"}, {"partial"}},
    {"LeadingLineBreakIsAnEmptyLine", true, {"\nAPI error\n"}, {"", "API error"}},
    {"UnfinishedLineIsNotYetAnEvent", true, {"done\n", "pending"}, {"done"}},
};

class StreamTeeTest : public testing::TestWithParam<TeeCase> {};

TEST_P(StreamTeeTest, LinesBecomeEventsOfTheirStream) {
  const TeeCase& c = GetParam();
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  std::ostream& stream = c.toErr ? std::cerr : std::cout;
  for (const std::string& piece : c.pieces) stream << piece;
  // Pushes out what the stream may still hold. A flush ends no line, so "pending" must stay out of
  // the events.
  stream.flush();
  EXPECT_EQ(c.lines, transcript.texts(c.toErr ? Kind::Stderr : Kind::Stdout));
  // The other stream's kind must stay empty, which shows that the two are not mixed up.
  EXPECT_TRUE(transcript.texts(c.toErr ? Kind::Stdout : Kind::Stderr).empty());
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamTeeTest, testing::ValuesIn(kTeeCases),
                         [](const testing::TestParamInfo<TeeCase>& p) { return std::string(p.param.name); });

// endl puts its line break as a single character, and numbers are formatted by the stream, so this
// covers output that is not one ready string.
TEST(StreamTeeTest, EndlAndCharactersCount) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  std::cout << 'h' << "allo" << std::endl;
  std::cout << 42 << ' ' << 1.5 << '\n';
  EXPECT_EQ((std::vector<std::string>{"hallo", "42 1.5"}), transcript.texts(Kind::Stdout));
}

TEST(StreamTeeTest, TranscriptLinesNameKindAndEscapeLineBreaks) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  // The API error report names ".\quilMorphDeformer.cpp": a backslash stays as it is.
  std::cerr << ".\\quilMorphDeformer.cpp" << std::endl;
  EXPECT_EQ((std::vector<std::string>{"stderr: .\\quilMorphDeformer.cpp"}), transcript.lines());
  EXPECT_EQ("info: one\\ntwo", quilhost::formatEvent({Kind::Info, "one\ntwo"}));
  EXPECT_EQ("progress: range 0 25", quilhost::formatEvent({Kind::ProgressRange, "", 0, 25}));
}

// A tool that owns its standard output keeps the plug-in's lines as events only.
TEST(StreamTeeTest, UnforwardedLinesAreEventsOnly) {
  std::ostringstream captured;
  // The swap comes before the session starts, so that the session forwards into captured. The
  // inner block ends the session before the real buffer returns, and that must happen before
  // captured is destroyed, or std::cout would keep a dangling pointer.
  std::streambuf* const real = std::cout.rdbuf(captured.rdbuf());
  {
    quilhost::Session session;
    quilhost::Transcript transcript(session);
    std::cout << "shown" << std::endl;
    session.forwardStandardOutput(false);
    std::cout << "held" << std::endl;
    std::cout << 'x' << std::endl;
    session.forwardStandardOutput(true);
    std::cout << "shown again" << std::endl;
    EXPECT_EQ((std::vector<std::string>{"shown", "held", "x", "shown again"}), transcript.texts(Kind::Stdout));
  }
  std::cout.rdbuf(real);
  EXPECT_EQ("shown\nshown again\n", captured.str());
}

TEST(StreamTeeTest, NoEventsOnceTheSessionHasEnded) {
  // Declared outside the block because the listener holds it by reference and it is read after the
  // session is gone.
  std::vector<quilhost::HostEvent> events;
  {
    quilhost::Session session;
    session.addListener([&](const quilhost::HostEvent& e) { events.push_back(e); });
    std::cout << "inside" << std::endl;
  }
  std::cout << "outside" << std::endl;
  // An assertion, because events[0] below would be out of range on an empty list.
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ("inside", events[0].text);
}

}  // namespace
