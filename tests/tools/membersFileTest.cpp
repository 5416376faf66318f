/*
 * Parses members files, one vertex index a line with comments and blank lines allowed, for a mesh
 * of 5 vertices. The good cases check that the indices come out in ascending order, and the bad
 * ones check the exact message and that the caller's list is left alone. Both tests start from a
 * list that already holds a value, which shows whether the parser replaced or kept it.
 */
#include "tools/io/membersFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using quil::io::parseMembers;

struct MembersCase {
  const char* name;
  const char* text;
  std::vector<int32_t> members;
};

void PrintTo(const MembersCase& c, std::ostream* os) { *os << c.name; }

// The order in the file does not matter: 3, 0, 2 is read as 0, 2, 3. A comment may follow the
// index directly, and tabs and carriage returns around an index are ignored.
const MembersCase kGoodCases[] = {
    {"Ascending", "0\n2\n3\n", {0, 2, 3}},
    {"AnyOrder", "3\n0\n2", {0, 2, 3}},
    {"CommentsAndBlankLines", "# the left hand\n\n 3  # thumb\n#0\n\t0\r\n\n2\n", {0, 2, 3}},
    {"CommentRightAfterTheIndex", "1#thumb\n0 #\n", {0, 1}},
    {"LastVertex", "4\n", {4}},
};

class MembersGoodTest : public testing::TestWithParam<MembersCase> {};

TEST_P(MembersGoodTest, ReadsTheIndicesInAscendingOrder) {
  // The old 99 must be gone after a successful read, so the parser may not append.
  std::vector<int32_t> members = {99};
  std::string error;
  ASSERT_TRUE(parseMembers(GetParam().text, "m.txt", 5, members, error)) << error;
  EXPECT_EQ(GetParam().members, members);
}

INSTANTIATE_TEST_SUITE_P(Members, MembersGoodTest, testing::ValuesIn(kGoodCases),
                         [](const testing::TestParamInfo<MembersCase>& p) { return std::string(p.param.name); });

struct BadCase {
  const char* name;
  // A std::string, because one case holds a NUL byte that would end a C string early. That case
  // passes its length, 5, for the same reason.
  std::string text;
  const char* error;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

const BadCase kBadCases[] = {
    {"Repeated", "1\n# again:\n3\n1\n", "m.txt:4: vertex 1 is listed twice (first on line 1)"},
    {"PastTheLastVertex", "0\n5\n", "m.txt:2: vertex index 5 out of range (5 vertices)"},
    {"FarPastTheLastVertex", "99999999999999999999999\n",
     "m.txt:1: vertex index '99999999999999999999999' out of range (5 vertices)"},
    {"Negative", "0\n-1\n", "m.txt:2: '-1' is not a vertex index (a whole number from 0)"},
    {"Decimal", "1.0\n", "m.txt:1: '1.0' is not a vertex index (a whole number from 0)"},
    {"TwoOnALine", "1 2\n", "m.txt:1: one vertex index per line"},
    {"SignedPositive", "+1\n", "m.txt:1: '+1' is not a vertex index (a whole number from 0)"},
    {"Empty", "", "m.txt: no vertex is a member"},
    {"CommentsAndBlankLinesOnly", "# nothing\n\n  \r\n# 3\n", "m.txt: no vertex is a member"},
    {"NulBytes", std::string("1\n2\0\n", 5), "m.txt:2: line holds NUL bytes (not a text file)"},
};

class MembersBadTest : public testing::TestWithParam<BadCase> {};

TEST_P(MembersBadTest, IsRefusedWithFileAndLine) {
  std::vector<int32_t> members = {99};
  std::string error;
  EXPECT_FALSE(parseMembers(GetParam().text, "m.txt", 5, members, error));
  EXPECT_EQ(GetParam().error, error);
  // A refused file leaves the list as it was, even when valid lines came before the bad one.
  EXPECT_EQ((std::vector<int32_t>{99}), members);
}

INSTANTIATE_TEST_SUITE_P(Members, MembersBadTest, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

}  // namespace
