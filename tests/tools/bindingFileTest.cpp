#include "io/bindingFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using quil::io::checkBindingFits;
using quil::io::decodeBinding;
using quil::io::encodeBinding;
using quil::io::StoredBinding;

StoredBinding smallBinding()
{
  StoredBinding binding;
  binding.baseCount = 3;
  binding.targetCount = 4;
  binding.meshKey = 0x0807060504030201ull;
  binding.pointsA = {{0, 1}, {2, 3}};
  binding.pointsB = {{0, 0}};
  binding.weightsA = {{0, 0.5f}, {2, -1.0f}};
  binding.weightsB = {{1, 0.25f}};
  binding.weightsC = {{2, 1.0f}};
  return binding;
}

StoredBinding largerBinding()
{
  StoredBinding binding;
  binding.baseCount = 5000;
  binding.targetCount = 70000;
  for (std::uint32_t i = 0; i < 5000; i += 3) {
    const auto point = static_cast<std::int32_t>((i * 13u) % 70000u);
    const float weight = static_cast<float>(i) / 4999.0f;
    binding.pointsA.push_back({i, point});
    binding.pointsB.push_back({i, 69999 - point});
    binding.pointsC.push_back({i, 0});
    binding.weightsA.push_back({i, weight});
    binding.weightsB.push_back({i, 1.0f - weight});
    binding.weightsC.push_back({i, std::numeric_limits<float>::denorm_min()});
  }
  return binding;
}

std::string setU32(std::string bytes, std::size_t at, std::uint32_t value)
{
  for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xffu);
  return bytes;
}

// Byte offsets in the header.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kFirstCountAt = 20;

TEST(BindingFileTest, EncodesLittleEndianLayout)
{
  const std::string expected(
      "\x51\x55\x49\x4c\x42\x49\x4e\x44\x02\x00\x00\x00\x03\x00\x00\x00"
      "\x04\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00"
      "\x02\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x02\x03\x04"
      "\x05\x06\x07\x08\x00\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00"
      "\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x3f\x02\x00\x00\x00\x00\x00\x80\xbf\x01\x00\x00\x00"
      "\x00\x00\x80\x3e\x02\x00\x00\x00\x00\x00\x80\x3f\x4f\x5d\xa8\xda"
      "\xd4\x29\x46\x38",
      116);
  EXPECT_EQ(expected, encodeBinding(smallBinding()));
}

TEST(BindingFileTest, RoundTrips)
{
  for (const StoredBinding& binding : {StoredBinding{}, smallBinding(), largerBinding()}) {
    StoredBinding decoded;
    std::string error;
    ASSERT_TRUE(decodeBinding(encodeBinding(binding), decoded, error)) << error;
    EXPECT_EQ(binding, decoded);
  }
}

TEST(BindingFileTest, NegativeZeroWeightKeepsItsSign)
{
  StoredBinding binding;
  binding.baseCount = 1;
  binding.weightsA = {{0, -0.0f}};
  StoredBinding decoded;
  std::string error;
  ASSERT_TRUE(decodeBinding(encodeBinding(binding), decoded, error)) << error;
  ASSERT_EQ(1u, decoded.weightsA.size());
  EXPECT_TRUE(std::signbit(decoded.weightsA[0].value));
}

TEST(BindingFileTest, RefusesEveryTruncation)
{
  const std::string bytes = encodeBinding(smallBinding());
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    StoredBinding decoded = smallBinding();
    decoded.baseCount = 99;
    std::string error;
    EXPECT_FALSE(decodeBinding(bytes.substr(0, length), decoded, error)) << "length " << length;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(99u, decoded.baseCount) << "a refused file leaves the output alone";
  }
}

TEST(BindingFileTest, RefusesEveryFlippedByte)
{
  const std::string bytes = encodeBinding(smallBinding());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (const unsigned mask : {0x01u, 0x80u, 0xffu}) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ mask);
      StoredBinding decoded;
      std::string error;
      EXPECT_FALSE(decodeBinding(damaged, decoded, error)) << "byte " << at << " mask " << mask;
    }
  }
}

TEST(BindingFileTest, ChecksumMismatchIsNamed)
{
  std::string bytes = encodeBinding(smallBinding());
  bytes[kFirstCountAt + 24 + 4] ^= 0x01;
  StoredBinding decoded;
  std::string error;
  EXPECT_FALSE(decodeBinding(bytes, decoded, error));
  EXPECT_EQ("binding file damaged (checksum mismatch)", error);
}

TEST(BindingFileTest, HugeDeclaredCountIsRefusedBeforeAllocating)
{
  // Under the sanitizers an attempt to allocate room for these counts would abort the test.
  const std::string empty = encodeBinding(StoredBinding{});
  for (std::size_t array = 0; array < 6; ++array) {
    const std::string bytes = setU32(empty, kFirstCountAt + 4 * array, 0xffffffffu);
    StoredBinding decoded;
    std::string error;
    EXPECT_FALSE(decodeBinding(bytes, decoded, error));
    EXPECT_NE(std::string::npos, error.find("declares 4294967295 elements, the file has room for 0")) << error;
  }
}

TEST(BindingFileTest, CountsAddingUpPastTheSizeAreRefused)
{
  std::string bytes = encodeBinding(smallBinding());
  bytes = setU32(bytes, kFirstCountAt + 8, 1);
  StoredBinding decoded;
  std::string error;
  EXPECT_FALSE(decodeBinding(bytes, decoded, error));
  EXPECT_EQ("binding file truncated: weightsC declares 1 elements, the file has room for 0", error);
}

TEST(BindingFileTest, ExtraBytesAreRefused)
{
  const std::string bytes = encodeBinding(smallBinding()) + std::string(8, '\0');
  StoredBinding decoded;
  std::string error;
  EXPECT_FALSE(decodeBinding(bytes, decoded, error));
  EXPECT_EQ("binding file has 8 bytes more than its counts declare", error);
}

TEST(BindingFileTest, WrongVersionIsRefused)
{
  // Version 1 files, without the mesh key, come from older builds.
  const std::string bytes = setU32(encodeBinding(smallBinding()), kVersionAt, 1);
  StoredBinding decoded;
  std::string error;
  EXPECT_FALSE(decodeBinding(bytes, decoded, error));
  EXPECT_EQ("binding format version 1; this build reads version 2", error);
}

TEST(BindingFileTest, WrongMagicIsRefused)
{
  for (const std::string& bytes : {std::string("QUILBINX") + encodeBinding(smallBinding()).substr(8),
                                  std::string("v 0 0 0\nv 1 0 0\n"), std::string("Q\0", 2)}) {
    StoredBinding decoded;
    std::string error;
    EXPECT_FALSE(decodeBinding(bytes, decoded, error));
    EXPECT_EQ("not a binding file (it does not begin with QUILBIND)", error);
  }
}

struct ContentCase {
  const char* name;
  StoredBinding (*make)();
  const char* error;
};

// Names the case in test listings.
void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

const ContentCase kContentCases[] = {
    {"RepeatedIndex",
     [] {
       StoredBinding b = smallBinding();
       b.pointsA = {{0, 1}, {0, 2}};
       return b;
     },
     "pointsA element 1: logical index 0 does not follow 0"},
    {"DecreasingIndex",
     [] {
       StoredBinding b = smallBinding();
       b.weightsB = {{2, 0.5f}, {1, 0.5f}};
       return b;
     },
     "weightsB element 1: logical index 1 does not follow 2"},
    {"IndexAtBaseCount",
     [] {
       StoredBinding b = smallBinding();
       b.pointsC = {{3, 0}};
       return b;
     },
     "pointsC element 0: logical index 3 is not below the base vertex count 3"},
    {"PointAtTargetCount",
     [] {
       StoredBinding b = smallBinding();
       b.pointsB = {{0, 4}};
       return b;
     },
     "pointsB element 0: point 4 is outside [0, 4)"},
    {"NegativePoint",
     [] {
       StoredBinding b = smallBinding();
       b.pointsA = {{0, 1}, {1, -1}};
       return b;
     },
     "pointsA element 1: point -1 is outside [0, 4)"},
    {"NanWeight",
     [] {
       StoredBinding b = smallBinding();
       b.weightsC = {{0, std::numeric_limits<float>::quiet_NaN()}};
       return b;
     },
     "weightsC element 0: weight is not finite"},
    {"InfiniteWeight",
     [] {
       StoredBinding b = smallBinding();
       b.weightsA = {{0, 1.0f}, {1, -std::numeric_limits<float>::infinity()}};
       return b;
     },
     "weightsA element 1: weight is not finite"},
};

class BindingContentTest : public testing::TestWithParam<ContentCase> {};

TEST_P(BindingContentTest, IsRefused)
{
  const ContentCase& c = GetParam();
  StoredBinding decoded;
  std::string error;
  EXPECT_FALSE(decodeBinding(encodeBinding(c.make()), decoded, error));
  EXPECT_EQ(c.error, error);
  EXPECT_EQ(StoredBinding{}, decoded);
}

INSTANTIATE_TEST_SUITE_P(Content, BindingContentTest, testing::ValuesIn(kContentCases),
                         [](const testing::TestParamInfo<ContentCase>& test) { return std::string(test.param.name); });

struct FitCase {
  const char* name;
  std::uint32_t baseCount;
  std::uint32_t targetCount;
  const char* error;
};

// Names the case in test listings.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

const FitCase kFitCases[] = {
    {"Fits", 10, 20, ""},
    {"OtherBase", 12, 20,
     "binding made for 10 base / 20 target vertices, these meshes have 12 base / 20 target vertices"},
    {"OtherTarget", 10, 19,
     "binding made for 10 base / 20 target vertices, these meshes have 10 base / 19 target vertices"},
    {"Swapped", 20, 10,
     "binding made for 10 base / 20 target vertices, these meshes have 20 base / 10 target vertices"},
};

class BindingFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(BindingFitTest, ComparesCounts)
{
  const FitCase& c = GetParam();
  StoredBinding binding;
  binding.baseCount = 10;
  binding.targetCount = 20;
  std::string error;
  EXPECT_EQ(std::string(c.error).empty(), checkBindingFits(binding, c.baseCount, c.targetCount, error));
  EXPECT_EQ(c.error, error);
}

INSTANTIATE_TEST_SUITE_P(Fits, BindingFitTest, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase>& test) { return std::string(test.param.name); });

}  // namespace
