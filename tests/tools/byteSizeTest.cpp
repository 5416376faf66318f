/*
 * Checks that parseByteSize reads whole digits with an optional upper-case unit, a power of 1024
 * that may be spelled out as in KiB, and gives nullopt for text it refuses. One table holds both
 * accepted and refused texts.
 */
#include "tools/io/byteSize.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

struct SizeCase {
  const char* name;
  const char* text;
  std::optional<std::uint64_t> bytes;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// The limit is 2^62: 4194304T is 2^22 times 2^40 and just fits, while one T more is refused even
// though 64 bits could hold it. Zero is refused like malformed text.
const SizeCase kCases[] = {
    {"Bytes", "1048576", 1048576},
    {"Kibibytes", "64K", 65536},
    {"KibibytesSpelledOut", "64KiB", 65536},
    {"Mebibytes", "3M", 3u << 20},
    {"Gibibytes", "4G", std::uint64_t{4} << 30},
    {"Tebibytes", "2TiB", std::uint64_t{2} << 40},
    {"Largest", "4194304T", std::uint64_t{1} << 62},
    {"PastTheLargest", "4194305T", std::nullopt},
    {"Zero", "0", std::nullopt},
    {"Empty", "", std::nullopt},
    {"UnknownUnit", "4X", std::nullopt},
    {"LowerCaseUnit", "4g", std::nullopt},
    {"UnitAlone", "G", std::nullopt},
    {"OnlyTheBinaryMark", "4iB", std::nullopt},
    {"Negative", "-1", std::nullopt},
    {"Decimal", "1.5G", std::nullopt},
    {"Blank", "4 G", std::nullopt},
    {"OverflowingDigits", "99999999999999999999999", std::nullopt},
};

class ByteSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ByteSizeTest, Reads) { EXPECT_EQ(GetParam().bytes, quil::io::parseByteSize(GetParam().text)); }

INSTANTIATE_TEST_SUITE_P(Cases, ByteSizeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SizeCase>& test) { return std::string(test.param.name); });

}  // namespace
