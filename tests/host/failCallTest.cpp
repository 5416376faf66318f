// Host calls made to fail on purpose: only the named call on the named
// attribute, as many times as asked, then the call works again.
#include <gtest/gtest.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MPxDeformerNode.h>
#include <quilhost/hostAccess.h>

#include <functional>
#include <vector>

#include "tests/support/meshes.h"
#include "tests/host/probeFixture.h"

namespace {

using Attempt = std::function<MStatus(quilhost::Session&, const MObject&)>;

// Makes chosen host calls fail a set number of times and checks that the rest still work. An
// Attempt performs one host call and returns its status, so a single table-driven test can repeat
// any of them after failCall and compare the pattern of failures. The tests after it look at side
// effects: the value returned by a failed call, the transcript, clearing, and the end of a
// session.
MStatus isConnectedStatus(const MObject& node, const MObject& attribute) {
  MStatus status;
  MPlug(node, attribute).isConnected(&status);
  return status;
}

const Attempt kIsConnected = [](quilhost::Session&, const MObject& node) {
  return isConnectedStatus(node, ProbeDeformer::probeMesh);
};
const Attempt kInputArray = [](quilhost::Session& session, const MObject& node) {
  MStatus status;
  quilhost::HostAccess::dataBlock(*session.userNode(node)).inputArrayValue(ProbeDeformer::list, &status);
  return status;
};
const Attempt kOutputArray = [](quilhost::Session& session, const MObject& node) {
  MStatus status;
  quilhost::HostAccess::dataBlock(*session.userNode(node)).outputArrayValue(MPxDeformerNode::input, &status);
  return status;
};
const Attempt kJump = [](quilhost::Session& session, const MObject& node) {
  return quilhost::HostAccess::dataBlock(*session.userNode(node)).inputArrayValue(ProbeDeformer::list).jumpToElement(0);
};
const Attempt kCommand = [](quilhost::Session&, const MObject&) {
  return MGlobal::executeCommand("progressWindow -edit -step 1;");
};

struct FailCase {
  const char* name;
  quilhost::HostCall call;
  const char* attribute;
  // A positive number counts failures, 0 asks for none, and -1 keeps the call failing without end.
  int times;
  const Attempt* attempt;
  std::vector<bool> failures;  // whether each attempt in turn fails
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// With times 2, four attempts give true, true, false, false. The rows naming flag, or the output
// array call while reading the input array, expect no failure: both the call and the attribute
// must match.
const FailCase kFailCases[] = {
    {"IsConnectedTwice", quilhost::HostCall::IsConnected, "probeMesh", 2, &kIsConnected, {true, true, false, false}},
    {"IsConnectedAlways", quilhost::HostCall::IsConnected, "probeMesh", -1, &kIsConnected, {true, true, true, true}},
    {"IsConnectedNever", quilhost::HostCall::IsConnected, "probeMesh", 0, &kIsConnected, {false}},
    {"IsConnectedOtherAttribute", quilhost::HostCall::IsConnected, "flag", -1, &kIsConnected, {false, false}},
    {"InputArrayOnce", quilhost::HostCall::InputArrayValue, "list", 1, &kInputArray, {true, false}},
    {"OutputArrayIsNotInputArray", quilhost::HostCall::OutputArrayValue, "list", -1, &kInputArray, {false}},
    {"OutputArrayOnInput", quilhost::HostCall::OutputArrayValue, "input", 2, &kOutputArray, {true, true, false}},
    {"JumpToElementOnce", quilhost::HostCall::JumpToElement, "list", 1, &kJump, {true, false}},
    {"CommandThrice", quilhost::HostCall::ExecuteCommand, "", 3, &kCommand, {true, true, true, false}},
};

using FailCallTest = ProbeCaseTest<FailCase>;

TEST_P(FailCallTest, FailsAsManyTimesAsAsked) {
  const FailCase& c = GetParam();
  // Gives list its element 0 before any failure is armed; the jump attempt depends on it.
  ASSERT_TRUE(session.setElement(node, "list", 0, 1.0));
  session.failCall(c.call, c.attribute, c.times);
  std::vector<bool> failures;
  // Order matters here: each attempt uses up one of the failures asked for, so every entry is a
  // fresh call.
  for (size_t k = 0; k < c.failures.size(); ++k) failures.push_back(!(*c.attempt)(session, node));
  EXPECT_EQ(c.failures, failures);
}

INSTANTIATE_TEST_SUITE_P(ProbeType, FailCallTest, testing::ValuesIn(kFailCases), CaseName());

// The connection really exists, yet the failed call answers false with kFailure. A caller that
// ignores the status takes this for a missing connection; the next call tells the truth again.
TEST_F(ProbeTest, FailedIsConnectedSaysNotConnected) {
  ASSERT_TRUE(session.connectMesh(node, "probeMesh", testmesh::grid(1, 1), error)) << error;
  session.failCall(quilhost::HostCall::IsConnected, "probeMesh", 1);
  MStatus status;
  EXPECT_FALSE(MPlug(node, ProbeDeformer::probeMesh).isConnected(&status));
  EXPECT_EQ(MStatus::kFailure, status.statusCode());
  EXPECT_TRUE(MPlug(node, ProbeDeformer::probeMesh).isConnected(&status));
  EXPECT_TRUE(status);
}

TEST_F(ProbeTest, ClearFailuresEndsEveryFailure) {
  session.failCall(quilhost::HostCall::IsConnected, "probeMesh");
  session.failCall(quilhost::HostCall::ExecuteCommand);
  session.clearFailures();
  EXPECT_TRUE(isConnectedStatus(node, ProbeDeformer::probeMesh));
  EXPECT_TRUE(MGlobal::executeCommand("progressWindow -edit -step 1;"));
}

// The command is written to the transcript although it returns failure, so a test can see what was
// attempted.
TEST_F(ProbeTest, FailingCommandIsStillRecorded) {
  session.failCall(quilhost::HostCall::ExecuteCommand);
  EXPECT_FALSE(MGlobal::executeCommand("sphere -r 2;"));
  EXPECT_EQ((std::vector<std::string>{"sphere -r 2;"}), transcript.texts(quilhost::HostEvent::Kind::Command));
}

TEST(FailCallSessionTest, FailuresEndWithTheSession) {
  {
    quilhost::Session session;
    session.failCall(quilhost::HostCall::ExecuteCommand);
  }
  quilhost::Session session;
  EXPECT_TRUE(MGlobal::executeCommand("progressWindow -edit -step 1;"));
}

}  // namespace
