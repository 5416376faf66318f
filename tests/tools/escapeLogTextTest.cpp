/*
 * Checks that escapeLogText keeps a text on one log line without losing information. The table
 * fixes the exact output for single texts, and a sweep over short strings shows that no two of
 * them escape to the same result. Line feeds, carriage returns and backslashes are escaped; tabs,
 * NUL bytes and UTF-8 pass through.
 */
#include "io/escapeLogText.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using quil::io::escapeLogText;

struct EscapeCase {
  const char* name;
  // A std::string rather than a char pointer, because one case holds a NUL byte in the middle.
  std::string text;
  std::string escaped;
};

// Names the case in test listings.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

const EscapeCase kCases[] = {
    {"Empty", "", ""},
    {"Plain", "Not inside--- 12", "Not inside--- 12"},
    {"LineFeed", "\nFails:  3", "\\nFails:  3"},
    {"CarriageReturn", "a\rb", "a\\rb"},
    {"Crlf", "a\r\n", "a\\r\\n"},
    {"Backslash", "C:\\mesh", "C:\\\\mesh"},
    {"BackslashThenN", "\\n", "\\\\n"},
    {"TabAndNulKept", std::string("a\tb\0c", 5), std::string("a\tb\0c", 5)},
    {"Utf8Kept", "maille \xc3\xa9", "maille \xc3\xa9"},
};

class EscapeLogTextTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeLogTextTest, Escapes)
{
  const EscapeCase& c = GetParam();
  EXPECT_EQ(c.escaped, escapeLogText(c.text));
}

INSTANTIATE_TEST_SUITE_P(Texts, EscapeLogTextTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EscapeCase>& test) { return std::string(test.param.name); });

TEST(EscapeLogTextTest, DistinctTextsStayDistinctOnOneLine)
{
  // Every string of up to three characters over the troublesome alphabet.
  const std::string alphabet = "\\nr\n\r";
  // Three rounds grow this set to 1 + 5 + 25 + 125 = 156 texts.
  std::set<std::string> texts = {""};
  for (int length = 0; length < 3; ++length) {
    std::set<std::string> longer;
    for (const std::string& text : texts)
      for (const char c : alphabet) longer.insert(text + c);
    texts.insert(longer.begin(), longer.end());
  }
  std::set<std::string> escaped;
  for (const std::string& text : texts) {
    const std::string out = escapeLogText(text);
    EXPECT_EQ(std::string::npos, out.find_first_of("\r\n")) << out;
    escaped.insert(out);
  }
  // Two texts with the same escaped form would make this set smaller, as would happen if
  // backslashes were left alone.
  EXPECT_EQ(texts.size(), escaped.size());
}

}  // namespace
