// The host's reading of a command line: words, flags, numbers, quoted strings
// with their escapes, several commands, and lines it refuses with a reason.
#include <gtest/gtest.h>
#include <quilhost/commandLine.h>

#include <string>
#include <vector>

namespace {

using quilhost::CommandCall;
using quilhost::CommandWord;
using Kind = quilhost::CommandWord::Kind;

// These four helpers build expected words. The text is what remains after parsing, so a string has
// neither its quotes nor its escapes.
CommandWord word(const char* text) { return {Kind::Word, text}; }
CommandWord flag(const char* text) { return {Kind::Flag, text}; }
CommandWord str(const char* text) { return {Kind::String, text}; }
CommandWord num(const char* text) { return {Kind::Number, text}; }

// One line and the commands it must parse into; an empty list of calls means the line is valid but
// holds no command.
struct LineCase {
  const char* name;
  std::string line;
  std::vector<CommandCall> calls;
};

// GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// A leading minus does not settle the kind: -2 and -.25 are numbers, -cl is a flag, and a lone -
// is a word. Quotes override both, so "-q" is a string, and a semicolon between quotes does not
// end the command. A newline is plain white space: "\ta\r\n-q\tb " is one command with two
// arguments, not two commands.
const LineCase kLines[] = {
    {"NameOnly", "select", {{"select", {}}}},
    {"TrailingSemicolon", "select -cl;", {{"select", {flag("-cl")}}}},
    {"FlagsAndWords",
     "makePaintable -attrType multiFloat -sm deformer quilMorph weights;",
     {{"makePaintable",
       {flag("-attrType"), word("multiFloat"), flag("-sm"), word("deformer"), word("quilMorph"), word("weights")}}}},
    {"Numbers",
     "cmd 3 -2 0.5 -.25 1e3 2.5E-2",
     {{"cmd", {num("3"), num("-2"), num("0.5"), num("-.25"), num("1e3"), num("2.5E-2")}}}},
    {"NotQuiteNumbers", "cmd 1e 3x -", {{"cmd", {word("1e"), word("3x"), word("-")}}}},
    {"QuotedString",
     R"(progressWindow -title "quilMorph" -status "a b;c")",
     {{"progressWindow", {flag("-title"), str("quilMorph"), flag("-status"), str("a b;c")}}}},
    {"EmptyString", R"(cmd "")", {{"cmd", {str("")}}}},
    {"QuoteAndBackslashEscapes", R"(cmd "say \"hi\" \\ ok")", {{"cmd", {str(R"(say "hi" \ ok)")}}}},
    {"ControlEscapes", R"(cmd "a\nb\tc\rd")", {{"cmd", {str("a\nb\tc\rd")}}}},
    {"QuotedFlagIsAString", R"(cmd "-q")", {{"cmd", {str("-q")}}}},
    {"PlugsAndPaths",
     "cmd node.input[0].inputGeometry |pCube1|pCubeShape1 ns:node",
     {{"cmd", {word("node.input[0].inputGeometry"), word("|pCube1|pCubeShape1"), word("ns:node")}}}},
    {"SeveralCommands", "a 1; b -x;c", {{"a", {num("1")}}, {"b", {flag("-x")}}, {"c", {}}}},
    {"EmptyCommandsSkipped", " ;; a ;\n; ", {{"a", {}}}},
    {"WhitespaceOfAllKinds", "\ta\r\n-q\tb ", {{"a", {flag("-q"), word("b")}}}},
    {"NothingAtAll", "", {}},
};

class CommandLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsTheCommands) {
  const LineCase& c = GetParam();
  std::vector<CommandCall> calls;
  std::string error;
  ASSERT_TRUE(quilhost::parseCommandLine(c.line, calls, error)) << error;
  EXPECT_EQ(c.calls, calls);
}

// Names each instance after its case, so the names in a table must be unique and made of letters
// and digits, as GoogleTest requires.
struct CaseName {
  // A template because the two suites pass different parameter types; it needs just a name member
  // in each.
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, testing::ValuesIn(kLines), CaseName());

struct RefusedCase {
  const char* name;
  std::string line;
  const char* reason;  // found in the message
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Columns count from 1 and point at the offending character. In cmd "a\qb" the quote is column 5,
// the a column 6 and the backslash column 7. An unclosed string is reported at its opening quote,
// not at the end of the line.
const RefusedCase kRefused[] = {
    {"UnclosedString", R"(cmd "abc)", "the string opened at column 5 is not closed"},
    {"BackslashEndsTheLine", "cmd \"abc\\", "is not closed"},
    {"UnknownEscape", R"(cmd "a\qb")", "unknown escape \\q in a string at column 7"},
    {"QuoteInsideAWord", R"(cmd ab"c")", "a quote inside a word at column 7"},
    {"WordGluedToAString", R"(cmd "a"b)", "'b' right after a string at column 8"},
    {"StartsWithAFlag", "-q cmd", "a command starts with its name, not -q at column 1"},
    {"StartsWithANumber", "a; 3 b", "a command starts with its name, not 3 at column 4"},
    {"StartsWithAString", R"("cmd" x)", "a command starts with its name, not cmd at column 1"},
    {"BackQuotedCall", "if (!`pluginInfo -q -l x`) loadPlugin x", "'(' at column 4 is beyond the plain commands"},
    {"Variable", "print $x", "'$' at column 7"},
    {"Block", "{ a; }", "'{' at column 1"},
    {"Assignment", "a = 1", "'=' at column 3"},
};

class CommandLineRefusalTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(CommandLineRefusalTest, SaysWhatAndWhere) {
  const RefusedCase& c = GetParam();
  std::vector<CommandCall> calls;
  std::string error;
  EXPECT_FALSE(quilhost::parseCommandLine(c.line, calls, error));
  // The reason is searched for as a part of the message, so wording around it may change without
  // breaking the case.
  EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
  // A refusal leaves no partial result: "a; 3 b" has a good first command, and still no call comes
  // back.
  EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineRefusalTest, testing::ValuesIn(kRefused), CaseName());

}  // namespace
