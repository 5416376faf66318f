// The host records the flags of beginComputation and executeCommand as they
// were passed, each in its place, for every combination.
#include <gtest/gtest.h>
#include <maya/MComputation.h>
#include <maya/MGlobal.h>
#include <quilhost/session.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using quilhost::HostEvent;

// The flags as a case name: "OnOffOn".
struct FlagNames {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name;
    // The fold walks the tuple from left to right, so (true, false, true) gives "OnOffOn". Each
    // combination gets a name of its own, which gtest requires within a suite.
    std::apply([&](auto... flag) { ((name += flag ? "On" : "Off"), ...); }, info.param);
    return name;
  }
};

// The one event of a kind the session heard.
std::vector<bool> recordedFlags(const quilhost::Transcript& transcript, HostEvent::Kind kind) {
  std::vector<bool> flags;
  // Counting the matches tells a missing event from one with no flags, and catches duplicates. The
  // check is not fatal: with no match the empty list goes on to the caller's comparison, with
  // several the last event's flags do.
  int seen = 0;
  for (const HostEvent& e : transcript.events()) {
    if (e.kind != kind) continue;
    flags = e.flags;
    ++seen;
  }
  EXPECT_EQ(1, seen);
  return flags;
}

class BeginComputationFlagsTest : public testing::TestWithParam<std::tuple<bool, bool, bool>> {
 protected:
  quilhost::Session session;
  // Declared after the session it is built from, so it is also destroyed before it.
  quilhost::Transcript transcript{session};
};

TEST_P(BeginComputationFlagsTest, RecordedAsPassed) {
  const auto [showProgressBar, isInterruptable, useWaitCursor] = GetParam();
  MComputation computation;
  computation.beginComputation(showProgressBar, isInterruptable, useWaitCursor);
  // The end of the computation is outside the kind looked up below, so it does not disturb the
  // count of one.
  computation.endComputation();
  EXPECT_EQ((std::vector<bool>{showProgressBar, isInterruptable, useWaitCursor}),
            recordedFlags(transcript, HostEvent::Kind::ProgressBegin));
}

// Two values for each of three flags make eight cases.
INSTANTIATE_TEST_SUITE_P(RecordedFlagsTest, BeginComputationFlagsTest,
                         testing::Combine(testing::Bool(), testing::Bool(), testing::Bool()), FlagNames());

class ExecuteCommandFlagsTest : public testing::TestWithParam<std::tuple<bool, bool>> {
 protected:
  quilhost::Session session;
  quilhost::Transcript transcript{session};
};

TEST_P(ExecuteCommandFlagsTest, RecordedAsPassed) {
  const auto [displayEnabled, undoEnabled] = GetParam();
  EXPECT_TRUE(MGlobal::executeCommand("select -cl", displayEnabled, undoEnabled));
  EXPECT_EQ((std::vector<bool>{displayEnabled, undoEnabled}), recordedFlags(transcript, HostEvent::Kind::Command));
  // The whole transcript is compared, so the command must leave exactly one line, whatever the
  // flags.
  EXPECT_EQ((std::vector<std::string>{"command: select -cl"}), transcript.lines());
}

INSTANTIATE_TEST_SUITE_P(RecordedFlagsTest, ExecuteCommandFlagsTest, testing::Combine(testing::Bool(), testing::Bool()),
                         FlagNames());

}  // namespace
