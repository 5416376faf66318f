/*
 * Checks the binding file format from both ends: the exact bytes written, what is read back, and
 * which damaged or inconsistent files are refused with which message. Most tests start from a
 * small valid binding, encode it, patch a field at a known offset and recompute the checksum, so
 * that the decoder gets past the checksum and reaches the check under test. Files of versions 1
 * and 2 are built from six separate arrays instead. The last part leaves files aside and tests the
 * conversion between those six arrays and points, and the comparison of a binding's vertex counts
 * with those of the meshes.
 */
#include "binding/bindingFile.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xxhash.h>

#include <ostream>

#include "common/checksum.h"
#include "tests/tools/legacyBindingBytes.h"

namespace {

using quil::Correspondence;
using quil::io::BindingMethod;
using quil::io::checkBindingFits;
using quil::io::decodeBinding;
using quil::io::encodeBinding;
using quil::io::StoredArrays;
using quil::io::StoredBinding;
using quil::test::legacyBindingBytes;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Byte offsets in a version 3 or 4 header.
constexpr std::size_t kVersionAt = 8;
// The target count sits between this field and the method, at offset 16.
constexpr std::size_t kBaseCountAt = 12;
constexpr std::size_t kMethodAt = 20;
constexpr std::size_t kLimitFlagAt = 24;
// A double that fills offsets 28 to 35; the eight bytes of the mesh key follow at 36.
constexpr std::size_t kLimitAt = 28;
// Each point takes 24 bytes: three 32-bit indices, then three single-precision weights. The first
// weight of point 1 is therefore at 44 + 24 + 12 = 80.
constexpr std::size_t kPointsAt = 44;

// With four targets the valid indices are 0 to 3. Point 1 is unbound and point 2 has a negative
// zero weight; later tests rely on both positions. The bytes of the mesh key all differ, so a
// wrong byte order would show.
StoredBinding smallBinding() {
  StoredBinding binding;
  binding.targetCount = 4;
  binding.meshKey = 0x0807060504030201ull;
  binding.method = BindingMethod::Faces;
  binding.maxDistance = 0.5;
  binding.points = {{1, 2, 3, 0.5f, 0.25f, 0.25f}, Correspondence{}, {0, 0, 3, 1.0f, -0.0f, 0.0f}};
  return binding;
}

// Leaves every seventh point unbound, starting with point 3, which makes 714 of the 5000. The
// indices stay below the target count, as 4999 * 13 = 64987 and its mirror 69999 - point is never
// negative. The third weight is the smallest subnormal, which would be lost if weights were
// flushed to zero or rounded on the way.
StoredBinding largerBinding() {
  StoredBinding binding;
  binding.targetCount = 70000;
  for (std::uint32_t i = 0; i < 5000; ++i) {
    const auto point = static_cast<std::int32_t>((i * 13u) % 70000u);
    const float weight = static_cast<float>(i) / 4999.0f;
    if (i % 7 == 3) {
      binding.points.push_back(Correspondence{});
    } else {
      binding.points.push_back(
          {point, 69999 - point, 0, weight, 1.0f - weight, std::numeric_limits<float>::denorm_min()});
    }
  }
  return binding;
}

// Writes the lowest byte first by shifting, so the result does not depend on the byte order of the
// host. The string is taken by value and the caller's copy stays as it was; it must already reach
// to at + 4.
std::string setU32(std::string bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xffu);
  return bytes;
}

std::string setU64(std::string bytes, std::size_t at, std::uint64_t value) {
  for (std::size_t k = 0; k < 8; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xffu);
  return bytes;
}

// A version 3 or 4 file whose checksum fits its (edited) contents again.
std::string resealed(std::string bytes) {
  // The checksum is the last eight bytes and covers all that comes before it, so the input must
  // hold at least eight bytes.
  const std::size_t at = bytes.size() - 8;
  return setU64(bytes, at, XXH3_64bits(bytes.data(), at));
}

TEST(BindingFileTest, EncodesLittleEndianLayout) {
  // The explicit length is needed because the text contains zero bytes, at the first of which a
  // plain C string would end.
  const std::string header(
      "\x51\x55\x49\x4c\x42\x49\x4e\x44\x04\x00\x00\x00\x03\x00\x00\x00"  // magic, version 4, 3 points
      "\x04\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00"                  // 4 targets, faces, limit given
      "\x00\x00\x00\x00\x00\x00\xe0\x3f"                                  // limit 0.5
      "\x01\x02\x03\x04\x05\x06\x07\x08",                                 // mesh key
      44);
  // The middle row is the unbound point: three indices of -1 and three quiet NaNs with bits
  // 0x7fc00000. The last row shows negative zero as 00 00 00 80.
  const std::string points(
      "\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x3f\x00\x00\x80\x3e\x00\x00\x80\x3e"
      "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x00\x00\xc0\x7f\x00\x00\xc0\x7f\x00\x00\xc0\x7f"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x80\x3f\x00\x00\x00\x80\x00\x00\x00\x00",
      72);
  const std::string bytes = encodeBinding(smallBinding());
  ASSERT_EQ(44u + 72u + 8u, bytes.size()) << "24 bytes per point";
  EXPECT_EQ(header, bytes.substr(0, 44));
  EXPECT_EQ(points, bytes.substr(kPointsAt, 72));
  // Resealing changes nothing only if the stored checksum was already the right one.
  EXPECT_EQ(resealed(bytes), bytes) << "XXH3 of everything before the checksum";
}

TEST(BindingFileTest, WithoutLimitTheDistanceIsZero) {
  StoredBinding binding = smallBinding();
  binding.maxDistance.reset();
  const std::string bytes = encodeBinding(binding);
  // Four bytes of flag and eight of distance. The decoder refuses a distance without the flag, so
  // the encoder must write zeros here.
  EXPECT_EQ(std::string(12, '\0'), bytes.substr(kLimitFlagAt, 12));
}

// The same binding in the layout of version 3, which files made before the key covered what the method reads have.
std::string asVersion3(const std::string& bytes) { return resealed(setU32(bytes, kVersionAt, 3)); }

TEST(BindingFileTest, RoundTrips) {
  StoredBinding nodeBinding = largerBinding();
  nodeBinding.method = BindingMethod::Node;
  // A limit of zero is not the same as no limit: the flag is set although the distance bytes are
  // all zero, and the decoded binding has to keep that difference.
  StoredBinding zeroLimit = smallBinding();
  zeroLimit.maxDistance = 0.0;
  StoredBinding surfaceBinding = smallBinding();
  surfaceBinding.method = BindingMethod::Surface;
  for (const StoredBinding& binding :
       {StoredBinding{}, smallBinding(), largerBinding(), nodeBinding, zeroLimit, surfaceBinding}) {
    StoredBinding decoded;
    std::string error;
    ASSERT_TRUE(decodeBinding(encodeBinding(binding), decoded, error)) << error;
    EXPECT_EQ(binding, decoded);
  }
}

TEST(BindingFileTest, Version3LoadsAndSaysSo) {
  StoredBinding decoded;
  std::string error;
  ASSERT_TRUE(decodeBinding(asVersion3(encodeBinding(smallBinding())), decoded, error)) << error;
  EXPECT_EQ(3u, decoded.version) << "its key is checked by the rule of version 3";
  StoredBinding expected = smallBinding();
  expected.version = 3;
  EXPECT_EQ(expected, decoded);
  // The version read from a version 3 file is not carried over into a new file, unlike the host
  // key version tested further down.
  EXPECT_EQ(encodeBinding(smallBinding()), encodeBinding(decoded)) << "written again as version 4";
}

TEST(BindingFileTest, NegativeZeroWeightKeepsItsSign) {
  StoredBinding decoded;
  std::string error;
  ASSERT_TRUE(decodeBinding(encodeBinding(smallBinding()), decoded, error)) << error;
  // Looks at the sign bit because 0.0f == -0.0f holds, so an ordinary comparison of floats could
  // not see a lost sign.
  EXPECT_TRUE(std::signbit(decoded.points[2].wb));
}

TEST(BindingFileTest, AnyUnboundFormIsWrittenAsTheOneUnboundEntry) {
  StoredBinding binding = smallBinding();
  // The -1 in the first index alone makes the point unbound, whatever the other fields hold. The
  // encoder has to replace them, since the decoder refuses an unbound point that carries data.
  binding.points[1] = {-1, 2, 3, 0.5f, kInf, 1.0f};
  StoredBinding decoded;
  std::string error;
  ASSERT_TRUE(decodeBinding(encodeBinding(binding), decoded, error)) << error;
  EXPECT_EQ(Correspondence{}, decoded.points[1]);
}

// Every file version, so that the refusals below hold for each reader.
std::vector<std::string> everyVersion() {
  using quil::test::LegacyArray;
  // The arrays come in the order pointsA, pointsB, pointsC, weightsA, weightsB, weightsC, as pairs
  // of logical index and 32-bit value. Weights are given as float bits, for example 0x3f000000 for
  // 0.5. The first array covers all three points, because these versions are refused when no array
  // does.
  const std::vector<LegacyArray> arrays = {
      {{0, 1}, {1, 0}, {2, 3}}, {{0, 0}},          {}, {{0, 0x3f000000u}, {2, 0xbf800000u}},
      {{1, 0x3e800000u}},       {{2, 0x3f800000u}}};
  return {encodeBinding(smallBinding()), asVersion3(encodeBinding(smallBinding())),
          legacyBindingBytes(1, 3, 4, 0, arrays), legacyBindingBytes(2, 3, 4, 0x0807060504030201ull, arrays)};
}

TEST(BindingFileTest, RefusesEveryTruncation) {
  for (const std::string& bytes : everyVersion()) {
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      // Starts from a filled binding rather than an empty one, so that a decoder which clears its
      // output before refusing is noticed too.
      StoredBinding decoded = smallBinding();
      std::string error;
      EXPECT_FALSE(decodeBinding(bytes.substr(0, length), decoded, error)) << "length " << length;
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(smallBinding(), decoded) << "a refused file leaves the output alone";
    }
  }
}

TEST(BindingFileTest, RefusesEveryFlippedByte) {
  for (const std::string& bytes : everyVersion()) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      // Flips the lowest bit, the highest bit and then all bits of each byte, the checksum's own
      // bytes included. The message is not compared, since it depends on which field was hit.
      for (const unsigned mask : {0x01u, 0x80u, 0xffu}) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ mask);
        StoredBinding decoded;
        std::string error;
        EXPECT_FALSE(decodeBinding(damaged, decoded, error)) << "byte " << at << " mask " << mask;
      }
    }
  }
}

TEST(BindingFileTest, ChecksumMismatchIsNamed) {
  std::string bytes = encodeBinding(smallBinding());
  // Turns the second index of point 0 from 2 into 3, which is still a valid target, so nothing but
  // the checksum can give the damage away.
  bytes[kPointsAt + 4] ^= 0x01;
  StoredBinding decoded;
  std::string error;
  EXPECT_FALSE(decodeBinding(bytes, decoded, error));
  EXPECT_EQ("binding file damaged (checksum mismatch)", error);
}

struct HugeCountCase {
  std::string name;
  std::string bytes;
  std::string error;
};

// Names the case in test listings.
void PrintTo(const HugeCountCase& c, std::ostream* os) { *os << c.name; }

// An empty file of a version 1 or 2 (52 or 60 bytes) with one count field set, its checksum fitting again.
std::string legacyWithCount(std::uint32_t version, std::size_t at, std::uint32_t count) {
  // Both versions have the base count at 12 and the six array counts from 20 on. These versions
  // are sealed with FNV-1a, not with the XXH3 that resealed uses.
  std::string bytes = setU32(legacyBindingBytes(version, 0, 4, 1, {}), at, count);
  return setU64(bytes, bytes.size() - 8, quil::common::fnv1a64(std::string_view(bytes).substr(0, bytes.size() - 8)));
}

// Every count field of every version, declaring far more than the file holds.
std::vector<HugeCountCase> hugeCountCases() {
  // The version 4 file is deliberately not resealed: its checksum no longer fits, yet the count is
  // what gets reported, so the counts must be checked before the checksum.
  std::vector<HugeCountCase> cases = {
      {"V4Points", setU32(encodeBinding(StoredBinding{}), kBaseCountAt, 0xffffffffu),
       "binding file truncated: 4294967295 points declared, the file has room for 0"},
      {"V3Points", asVersion3(setU32(encodeBinding(StoredBinding{}), kBaseCountAt, 0xffffffffu)),
       "binding file truncated: 4294967295 points declared, the file has room for 0"}};
  for (const std::uint32_t version : {1u, 2u}) {
    const std::string v = "V" + std::to_string(version);
    // 134217728 points: 3.2 GB of entries.
    cases.push_back({v + "Points", legacyWithCount(version, 12, 0x8000000u),
                     "binding file truncated: 134217728 points declared, the file has room for 0"});
    // The count of array k is at 20 + 4 * k, from pointsA at 20 to weightsC at 40. The name's
    // first letter is raised for the test name, giving V1PointsA, while the message keeps pointsA.
    for (std::size_t k = 0; k < 6; ++k) {
      std::string array = quil::io::kStoredArrayNames[k];
      cases.push_back({v + static_cast<char>(std::toupper(array[0])) + array.substr(1),
                       legacyWithCount(version, 20 + 4 * k, 0xffffffffu),
                       "binding file truncated: " + array + " declares 4294967295 elements, the file has room for 0"});
    }
  }
  return cases;
}

class HugeCountTest : public testing::TestWithParam<HugeCountCase> {};

// The count must be compared with the bytes present before any room is reserved for it.
TEST_P(HugeCountTest, IsRefusedBeforeAllocating) {
  // Under the sanitizers an attempt to allocate room for the count would abort the test.
  StoredBinding decoded;
  std::string error;
  EXPECT_FALSE(decodeBinding(GetParam().bytes, decoded, error));
  EXPECT_EQ(GetParam().error, error);
  EXPECT_EQ(StoredBinding{}, decoded);
}

INSTANTIATE_TEST_SUITE_P(Counts, HugeCountTest, testing::ValuesIn(hugeCountCases()),
                         [](const testing::TestParamInfo<HugeCountCase>& test) { return test.param.name; });

TEST(BindingFileTest, OlderVersionsAreRefusedWhenNoArrayHoldsEveryPoint) {
  // Builds that wrote versions 1 and 2 gave every point an element in each array.
  const std::vector<quil::test::LegacyArray> arrays = {{{0, 1}, {2, 1}}, {{0, 2}, {1, 2}}};
  for (const std::uint32_t version : {1u, 2u}) {
    StoredBinding decoded;
    std::string error;
    EXPECT_FALSE(decodeBinding(legacyBindingBytes(version, 3, 4, 1, arrays), decoded, error));
    EXPECT_EQ("binding file truncated: 3 points declared, the file has room for 2", error);
  }
}

TEST(BindingFileTest, ExtraBytesAreRefused) {
  // The appended zeros also spoil the checksum, but the size is reported because it is compared
  // with the declared counts first.
  const std::string bytes = encodeBinding(smallBinding()) + std::string(8, '\0');
  StoredBinding decoded;
  std::string error;
  EXPECT_FALSE(decodeBinding(bytes, decoded, error));
  EXPECT_EQ("binding file has 8 bytes more than its counts declare", error);
}

TEST(BindingFileTest, AHostKeyedBindingKeepsItsVersion) {
  StoredBinding binding = smallBinding();
  binding.version = quil::io::kHostKeyVersion;
  const std::string bytes = encodeBinding(binding);
  // Compares the header up to the middle of the mesh key, where only the version may differ. The
  // checksum covers the version and so cannot match, which is why whole files are not compared.
  EXPECT_EQ(setU32(encodeBinding(smallBinding()), kVersionAt, quil::io::kHostKeyVersion).substr(0, 40),
            bytes.substr(0, 40));
  StoredBinding decoded;
  std::string error;
  ASSERT_TRUE(decodeBinding(bytes, decoded, error)) << error;
  EXPECT_EQ(binding, decoded);
}

TEST(BindingFileTest, UnknownVersionIsRefused) {
  // Takes the values just outside the accepted range and the largest one. The files are not
  // resealed, so the version has to be judged before the checksum.
  for (const std::uint32_t version : {0u, 6u, 0xffffffffu}) {
    const std::string bytes = setU32(encodeBinding(smallBinding()), kVersionAt, version);
    StoredBinding decoded;
    std::string error;
    EXPECT_FALSE(decodeBinding(bytes, decoded, error));
    EXPECT_EQ("binding format version " + std::to_string(version) + "; this build reads versions 1 to 5", error);
  }
}

TEST(BindingFileTest, WrongMagicIsRefused) {
  // A complete file with one wrong letter in the magic, a text file, and a file shorter than the
  // magic itself; the last must be refused without reading past its end.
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
  // A plain function pointer, to which the lambdas without captures convert, so each file is built
  // when its test runs.
  std::string (*make)();
  const char* error;
};

// Names the case in test listings.
void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

// The encoder writes a bad point as it is and seals it with a fitting checksum, which leaves the
// refusal to the decoder. k must be one of the three points of the small binding.
std::string withPoint(std::size_t k, Correspondence p) {
  StoredBinding b = smallBinding();
  b.points[k] = p;
  return encodeBinding(b);
}

// Cases that no binding can express are patched into the bytes. In point 1, at kPointsAt + 24,
// offset 8 is the third index, 12 the first weight and 16 the second. The NaN 0x7fc00001 differs
// from the written 0x7fc00000 in its last bit alone, so unbound weights are compared by their
// bits. Method 2 is accepted in version 4 but not in version 3.
const ContentCase kContentCases[] = {
    {"PointAtTargetCount",
     [] {
       return withPoint(0, {1, 4, 3, 0.5f, 0.25f, 0.25f});
     },
     "point 0: point 4 is outside [0, 4)"},
    {"NegativePoint",
     [] {
       // A -1 means unbound only in the first index; here that one is 0, so the -1 in the third is
       // a bad point.
       return withPoint(2, {0, 0, -1, 1.0f, 0.0f, 0.0f});
     },
     "point 2: point -1 is outside [0, 4)"},
    {"BelowUnbound", [] { return resealed(setU32(encodeBinding(smallBinding()), kPointsAt, 0xfffffffeu)); },
     "point 0: point -2 is outside [0, 4)"},
    {"NanWeight",
     [] {
       return withPoint(0, {1, 2, 3, 0.5f, kNan, 0.5f});
     },
     "point 0: weight is not finite"},
    {"InfiniteWeight",
     [] {
       return withPoint(2, {1, 2, 3, 0.5f, 0.5f, -kInf});
     },
     "point 2: weight is not finite"},
    {"UnboundWithIndex", [] { return resealed(setU32(encodeBinding(smallBinding()), kPointsAt + 24 + 8, 2)); },
     "point 1: unbound point with data"},
    {"UnboundWithWeight",
     [] { return resealed(setU32(encodeBinding(smallBinding()), kPointsAt + 24 + 16, 0x3f800000u)); },
     "point 1: unbound point with data"},
    {"UnboundWithOtherNan",
     [] { return resealed(setU32(encodeBinding(smallBinding()), kPointsAt + 24 + 12, 0x7fc00001u)); },
     "point 1: unbound point with data"},
    {"UnknownMethod", [] { return resealed(setU32(encodeBinding(smallBinding()), kMethodAt, 3)); },
     "binding method 3 is unknown"},
    {"SurfaceMethodInVersion3", [] { return asVersion3(setU32(encodeBinding(smallBinding()), kMethodAt, 2)); },
     "binding method 2 is unknown"},
    {"LimitFlagNeitherZeroNorOne", [] { return resealed(setU32(encodeBinding(smallBinding()), kLimitFlagAt, 2)); },
     "binding file's maximum distance is damaged"},
    {"DistanceWithoutLimit", [] { return resealed(setU32(encodeBinding(smallBinding()), kLimitFlagAt, 0)); },
     "binding file's maximum distance is damaged"},
    {"NegativeLimit",
     [] { return resealed(setU64(encodeBinding(smallBinding()), kLimitAt, std::bit_cast<std::uint64_t>(-1.0))); },
     "binding file's maximum distance is damaged"},
    {"NanLimit",
     [] {
       // NaN needs its own check, because a test for limit < 0 is false for it.
       return resealed(setU64(encodeBinding(smallBinding()), kLimitAt,
                              std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN())));
     },
     "binding file's maximum distance is damaged"},
    // Old files: the node's six arrays as elements.
    {"LegacyRepeatedIndex",
     [] {
       // In this case and the legacy ones below, one array has as many elements as there are base
       // vertices. That gets the file past the check for room, so the element check is the one
       // that answers.
       return legacyBindingBytes(2, 2, 4, 1, {{{0, 1}, {0, 2}}});
     },
     "pointsA element 1: logical index 0 does not follow 0"},
    {"LegacyDecreasingIndex",
     [] {
       // Four empty arrays put the elements into the fifth, weightsB. The index drops from 2 to 1
       // at element 1, and reading stops there with the first error.
       return legacyBindingBytes(2, 3, 4, 1, {{}, {}, {}, {}, {{2, 0x3f000000u}, {1, 0x3f000000u}, {0, 0}}});
     },
     "weightsB element 1: logical index 1 does not follow 2"},
    {"LegacyIndexAtBaseCount",
     [] {
       return legacyBindingBytes(1, 1, 4, 0, {{}, {}, {{1, 0}}});
     },
     "pointsC element 0: logical index 1 is not below the base vertex count 1"},
    {"LegacyPointAtTargetCount",
     [] {
       return legacyBindingBytes(2, 1, 4, 1, {{}, {{0, 4}}});
     },
     "pointsB element 0: point 4 is outside [0, 4)"},
    {"LegacyNegativePoint",
     [] {
       return legacyBindingBytes(2, 2, 4, 1, {{{0, 1}, {1, 0xffffffffu}}});
     },
     "pointsA element 1: point -1 is outside [0, 4)"},
    {"LegacyNanWeight",
     [] {
       return legacyBindingBytes(2, 1, 4, 1, {{}, {}, {}, {}, {}, {{0, 0x7fc00000u}}});
     },
     "weightsC element 0: weight is not finite"},
};

class BindingContentTest : public testing::TestWithParam<ContentCase> {};

// The whole message is compared, so it must name the right point or element, and the output must
// remain a default binding.
TEST_P(BindingContentTest, IsRefused) {
  const ContentCase& c = GetParam();
  StoredBinding decoded;
  std::string error;
  EXPECT_FALSE(decodeBinding(c.make(), decoded, error));
  EXPECT_EQ(c.error, error);
  EXPECT_EQ(StoredBinding{}, decoded);
}

INSTANTIATE_TEST_SUITE_P(Content, BindingContentTest, testing::ValuesIn(kContentCases),
                         [](const testing::TestParamInfo<ContentCase>& test) { return std::string(test.param.name); });

TEST(BindingFileTest, OlderVersionsLoadAsNodeBindingsWithMissingDataUnbound) {
  // Point 0 has all six elements, point 1 lacks pointsC, point 2 lacks weightsA.
  const std::vector<quil::test::LegacyArray> arrays = {{{0, 1}, {1, 1}, {2, 1}},
                                                       {{0, 2}, {1, 2}, {2, 2}},
                                                       {{0, 3}, {2, 0}},
                                                       {{0, 0x3f000000u}, {1, 0x3f000000u}},
                                                       {{0, 0x3e800000u}, {1, 0x3e800000u}, {2, 0x3e800000u}},
                                                       {{0, 0x80000000u}, {1, 0}, {2, 0}}};
  // The third weight comes from the bits 0x80000000, negative zero. Point 0 is the one point with
  // an element in each array; a single missing element unbinds the whole point, even if its other
  // five are there.
  const Correspondence first{1, 2, 3, 0.5f, 0.25f, -0.0f};
  for (const std::uint32_t version : {1u, 2u}) {
    StoredBinding decoded;
    std::string error;
    ASSERT_TRUE(decodeBinding(legacyBindingBytes(version, 3, 4, 77, arrays), decoded, error)) << error;
    EXPECT_EQ(3u, decoded.baseCount());
    EXPECT_EQ(4u, decoded.targetCount);
    EXPECT_EQ(version == 1 ? 0u : 77u, decoded.meshKey) << "version 1 has no key";
    EXPECT_EQ(version, decoded.version);
    EXPECT_EQ(BindingMethod::Node, decoded.method);
    EXPECT_FALSE(decoded.maxDistance.has_value());
    EXPECT_EQ((std::vector<Correspondence>{first, Correspondence{}, Correspondence{}}), decoded.points);
  }
}

// The node's stored arrays with one change to point 1 of an otherwise complete binding of three points.
struct ArraysCase {
  const char* name;
  void (*change)(StoredArrays& arrays);
  bool pointOneBound;
};

void PrintTo(const ArraysCase& c, std::ostream* os) { *os << c.name; }

// Array k holds the same value for all three points, so each complete point reads (1, 2, 3, 0.5,
// 0.25, 0.25). A point that picked up a neighbour's element would look right by value, so the gap
// cases count on the unbound point 1 to show a shift.
StoredArrays completeArrays() {
  StoredArrays arrays;
  const double values[6] = {1, 2, 3, 0.5, 0.25, 0.25};
  for (std::size_t k = 0; k < 6; ++k) arrays[k] = {{0, 1, 2}, {values[k], values[k], values[k]}};
  return arrays;
}

// Leaves a gap instead of a placeholder: the element at position 1 now belongs to logical index 2.
// Code that took the position for the point would give point 1 this data.
void dropPointOne(quil::io::StoredArray& array) {
  array.logical = {0, 2};
  array.values = {array.values[0], array.values[2]};
}

// Bad values here unbind the point, whereas a file with such values is refused as a whole. A
// weight must survive the conversion to single precision unchanged: 1e300 is beyond its range and
// 0.1 has no exact single value, while 0.25 has one.
const ArraysCase kArraysCases[] = {
    {"Complete", [](StoredArrays&) {}, true},
    {"NoPointsCElement", [](StoredArrays& a) { dropPointOne(a[2]); }, false},
    {"NoWeightsAElement", [](StoredArrays& a) { dropPointOne(a[3]); }, false},
    {"NoVertex", [](StoredArrays& a) { a[1].values[1] = -1; }, false},
    {"VertexAtTargetCount", [](StoredArrays& a) { a[0].values[1] = 4; }, false},
    {"VertexNotWhole", [](StoredArrays& a) { a[0].values[1] = 1.5; }, false},
    {"NanWeight", [](StoredArrays& a) { a[4].values[1] = std::nan(""); }, false},
    {"WeightBeyondFloat", [](StoredArrays& a) { a[5].values[1] = 1e300; }, false},
    {"WeightNotSingle", [](StoredArrays& a) { a[5].values[1] = 0.1; }, false},
};

class StoredArraysTest : public testing::TestWithParam<ArraysCase> {};

TEST_P(StoredArraysTest, PointWithoutDataOfItsOwnIsUnbound) {
  StoredArrays arrays = completeArrays();
  GetParam().change(arrays);
  const std::vector<Correspondence> points = quil::io::pointsFromStoredArrays(arrays, 3, 4);
  ASSERT_EQ(3u, points.size());
  const Correspondence bound{1, 2, 3, 0.5f, 0.25f, 0.25f};
  EXPECT_EQ(bound, points[0]);
  EXPECT_EQ(GetParam().pointOneBound ? bound : Correspondence{}, points[1]);
  EXPECT_EQ(bound, points[2]) << "a gap never shifts a later point's data";
  // Given one array at a time, in any order, the builder reads the same.
  quil::io::StoredPointsBuilder builder(3, 4);
  // Counts down from 5 to 0. The decrement sits in the condition because k is unsigned and would
  // never fall below zero.
  for (std::size_t k = arrays.size(); k-- > 0;) builder.add(k, arrays[k]);
  EXPECT_EQ(points, builder.finish());
}

TEST(StoredArraysTest, AnArrayNeverGivenLeavesEveryPointUnbound) {
  const StoredArrays arrays = completeArrays();
  quil::io::StoredPointsBuilder builder(3, 4);
  // Stops one short, so the last array, weightsC, is never added and no point is complete.
  for (std::size_t k = 0; k + 1 < arrays.size(); ++k) builder.add(k, arrays[k]);
  EXPECT_EQ(std::vector<Correspondence>(3), builder.finish());
}

INSTANTIATE_TEST_SUITE_P(Points, StoredArraysTest, testing::ValuesIn(kArraysCases),
                         [](const testing::TestParamInfo<ArraysCase>& test) { return std::string(test.param.name); });

TEST(StoredArraysTest, ElementsBeyondTheBaseCountAreIgnored) {
  StoredArrays arrays = completeArrays();
  for (auto& array : arrays) {
    array.logical.push_back(7);
    array.values.push_back(1);
  }
  EXPECT_EQ(3u, quil::io::pointsFromStoredArrays(arrays, 3, 4).size());
  // Read with 8 base vertices, the added index 7 is in range and points 3 to 6 form a gap; point 5
  // lies in it and must be unbound.
  EXPECT_EQ(Correspondence{}, quil::io::pointsFromStoredArrays(arrays, 8, 4)[5]);
}

TEST(StoredArraysTest, RestoredArraysGiveThePointsBack) {
  const StoredBinding binding = largerBinding();
  StoredArrays arrays;
  quil::io::storedArraysFromPoints(binding.points, arrays);
  // Every point has its place in the point arrays; unbound points hold no vertex and no weight.
  EXPECT_EQ(binding.points.size(), arrays[0].logical.size());
  // Point 3 is the first unbound one in the larger binding, as 3 % 7 == 3.
  EXPECT_EQ(-1.0, arrays[0].values[3]);
  const auto bound =
      std::count_if(binding.points.begin(), binding.points.end(), [](const Correspondence& p) { return p.bound(); });
  // The weight arrays skip unbound points, so they are shorter than the point arrays: 4286
  // elements against 5000.
  EXPECT_EQ(static_cast<std::size_t>(bound), arrays[3].logical.size());
  EXPECT_EQ(binding.points, quil::io::pointsFromStoredArrays(arrays, binding.baseCount(), binding.targetCount));
}

struct FitCase {
  const char* name;
  std::uint32_t baseCount;
  std::uint32_t targetCount;
  // An empty text stands for a fit: the test derives the expected return value from it and also
  // requires that success leaves the error empty.
  const char* error;
};

// Names the case in test listings.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

// Both counts have to match on their own side; the swapped case has the right two numbers in the
// wrong places.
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

TEST_P(BindingFitTest, ComparesCounts) {
  const FitCase& c = GetParam();
  StoredBinding binding;
  binding.targetCount = 20;
  // The base count is simply the number of points, so ten default, unbound points are enough here.
  binding.points.resize(10);
  std::string error;
  EXPECT_EQ(std::string(c.error).empty(), checkBindingFits(binding, c.baseCount, c.targetCount, error));
  EXPECT_EQ(c.error, error);
}

INSTANTIATE_TEST_SUITE_P(Fits, BindingFitTest, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase>& test) { return std::string(test.param.name); });

}  // namespace
