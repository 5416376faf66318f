/*
 * Checks how the writing process is read back from a staged file's name, and how the start of that
 * name is built. One table feeds two tests: the first looks for a given destination and host, the
 * second for any destination of that host. A name that does not fit gives -1. The remaining tests
 * cover the length of the prefix and the characters of the host name, on which that reading
 * depends.
 */
#include "common/stagedName.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using quil::common::stagedNameProcess;
using quil::common::stagedPrefix;

struct NameCase {
  const char* name;
  const char* entry;
  pid_t process;  // -1: not a staged name of host "box.lan" for out.obj
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// Most rows change one part of the valid first name. In HostWithLongerName the text after box.lan.
// is x, where a pid should start; 0042 is refused although it is all digits; and 99999999999
// exceeds 2147483647, the largest 32-bit pid_t.
const NameCase kNameCases[] = {
    {"Staged", ".out.obj@box.lan.4242.aB3xYz.quil-staged", 4242},
    {"Backup", ".out.obj@box.lan.17.aB3xYz.quil-backup", 17},
    {"OtherHost", ".out.obj@box.lan2.4242.aB3xYz.quil-staged", -1},
    {"HostWithLongerName", ".out.obj@box.lan.x.4242.aB3xYz.quil-staged", -1},
    {"HostWithLongerStart", ".out.obj@a.box.lan.4242.aB3xYz.quil-staged", -1},
    {"OtherDestination", ".out.obj2@box.lan.4242.aB3xYz.quil-staged", -1},
    // Host "lan" writing "out.obj.box": no host name holds '@', so it cannot be read as this one.
    {"DestinationEndingLikeTheHost", ".out.obj.box@lan.4242.aB3xYz.quil-staged", -1},
    {"TheDestinationItself", "out.obj", -1},
    {"NoPid", ".out.obj@box.lan..aB3xYz.quil-staged", -1},
    {"PidNotDigits", ".out.obj@box.lan.42a.aB3xYz.quil-staged", -1},
    {"LeadingZero", ".out.obj@box.lan.0042.aB3xYz.quil-staged", -1},
    {"RandomPartTooShort", ".out.obj@box.lan.4242.aB3xY.quil-staged", -1},
    {"OtherSuffix", ".out.obj@box.lan.4242.aB3xYz.tmp", -1},
    {"PidTooLarge", ".out.obj@box.lan.99999999999.aB3xYz.quil-staged", -1},
};

class StagedNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(StagedNameTest, TellsTheWritingProcess) {
  EXPECT_EQ(GetParam().process, stagedNameProcess(GetParam().entry, stagedPrefix("out.obj", "box.lan")));
}

// Leftovers are found for every destination of a directory at once; "OtherDestination" is one too.
TEST_P(StagedNameTest, TellsTheWritingProcessOfThisHostForAnyDestination) {
  const std::string entry = GetParam().entry;
  // Only the OtherDestination row starts this way, so its expected value changes from -1 to 4242.
  // The row for host lan stays -1, because what follows its @ is not box.lan.
  const pid_t expected = entry.starts_with(".out.obj2@box.lan.") ? 4242 : GetParam().process;
  EXPECT_EQ(expected, quil::common::stagedNameProcessOfHost(entry, "box.lan"));
}

INSTANTIATE_TEST_SUITE_P(Entries, StagedNameTest, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& test) { return std::string(test.param.name); });

TEST(StagedPrefixTest, LongNameIsShortenedToFitADirectoryEntry) {
  const std::string host(64, 'h');
  // Uncut, the prefix would take 1 + 255 + 1 + 64 + 1 = 322 characters, already too long for a
  // directory entry before the pid is added.
  const std::string prefix = stagedPrefix(std::string(255, 'n'), host);
  // The rest: the pid (up to 10 digits), '.', 6 random characters and the suffix.
  EXPECT_LE(prefix.size() + 10 + 1 + 6 + quil::common::kStagedSuffix.size(), 255u);
  // The cut must come out of the destination part: with a shortened host, a run could no longer
  // tell its own host's files.
  EXPECT_TRUE(prefix.ends_with("@" + host + "."));
}

TEST(StagedHostNameTest, HoldsOnlyCharactersSafeInAFileName) {
  const std::string host = quil::common::stagedHostName();
  ASSERT_FALSE(host.empty());
  EXPECT_EQ(std::string::npos,
            host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_."));
  // The @ divides destination from host in a staged name, so a host holding one would make the
  // split ambiguous.
  EXPECT_EQ(std::string::npos, host.find('@'));
}

}  // namespace
