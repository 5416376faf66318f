#include "common/checksum.h"

#include <gtest/gtest.h>

namespace {

// Published FNV-1a 64-bit test vectors: binding files and saved scenes already written stay readable.
TEST(ChecksumTest, KnownVectors) {
  EXPECT_EQ(0xcbf29ce484222325ull, quil::common::fnv1a64(""));
  EXPECT_EQ(0xaf63dc4c8601ec8cull, quil::common::fnv1a64("a"));
  EXPECT_EQ(0x85944171f73967e8ull, quil::common::fnv1a64("foobar"));
}

TEST(ChecksumTest, BasisIsWhereTheHashStarts) {
  EXPECT_EQ(12345u, quil::common::fnv1a64("", 12345u));
  EXPECT_NE(quil::common::fnv1a64("scene"), quil::common::fnv1a64("scene", quil::common::kSceneChecksumBasis));
}

}  // namespace
