// How many frame workers a run starts: what --jobs asks, at most the frames, and no more than the memory
// available holds, with a notice saying so.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tools/quilmorph/jobCount.h"

namespace {

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kVertices = 200000;
// Bytes one worker needs for a mesh of kVertices. The cases give the available memory as multiples
// of this, so they hold when the two constants change.
constexpr std::uint64_t kPerWorker = kWorkerFixedBytes + kWorkerBytesPerVertex * kVertices;

struct CountCase {
  const char* name;
  int asked;
  int frames;
  std::uint64_t available;
  int expected;
  const char* notice;  // the start of the notice; empty when none
};

class JobCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(JobCountTest, CountsAndTellsWhyItLowered) {
  const CountCase& c = GetParam();
  std::string notice;
  EXPECT_EQ(c.expected, jobCount(c.asked, c.frames, kVertices, c.available, notice));
  if (c.notice[0] == '\0') {
    EXPECT_EQ("", notice);
  } else {
    // Compares just the start, because the rest of a notice may hold figures that depend on the
    // memory constants.
    EXPECT_EQ(0u, notice.find(c.notice)) << notice;
  }
}

// The frames cap the count before memory does: with 8 asked, 5 frames and room for 2, the notice
// says from 5 to 2. Room for three and a half workers gives 3, and room for half a worker still
// gives 1. Capping by the frames alone gives no notice.
INSTANTIATE_TEST_SUITE_P(
    Counts, JobCountTest,
    ::testing::Values(CountCase{"asAsked", 4, 10, kNoLimit, 4, ""}, CountCase{"atMostTheFrames", 8, 3, kNoLimit, 3, ""},
                      CountCase{"justFits", 4, 10, 4 * kPerWorker, 4, ""},
                      CountCase{"loweredToWhatFits", 8, 10, 3 * kPerWorker + kPerWorker / 2, 3,
                                "--jobs lowered from 8 to 3: a worker needs about "},
                      CountCase{"loweredFromTheFrames", 8, 5, 2 * kPerWorker, 2, "--jobs lowered from 5 to 2"},
                      CountCase{"neverBelowOne", 4, 10, kPerWorker / 2, 1, "--jobs lowered from 4 to 1"}),
    [](const ::testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });

// Asking for 0 means the default. One vertex and unlimited memory keep the memory cap out of the
// result.
TEST(JobCountDefaultTest, DefaultIsTheUsableCpusAtMostTheFrames) {
  std::string notice;
  EXPECT_EQ(std::min(usableCpus(), 1000), jobCount(0, 1000, 1, kNoLimit, notice));
  EXPECT_EQ(1, jobCount(0, 1, 1, kNoLimit, notice));
  EXPECT_GE(usableCpus(), 1);
}

}  // namespace
