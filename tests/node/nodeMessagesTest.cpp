// What the node shows, read back the way the command-line host reads it: the search's lines for the points
// it found inside no triangle, the line for points that kept their positions, and the progress window's
// commands. Writer and reader share their constants; these runs hold the two together.
#include <gtest/gtest.h>

#include <quilhost/hostEvent.h>

#include <cstdint>
#include <string>
#include <vector>

#include "binding/bindingReport.h"
#include "common/nodeMessages.h"
#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

using quil::messages::ProgressCommand;

// Every info line and command the host saw while the object lived.
class Heard {
 public:
  explicit Heard(quilhost::Session& session) : session_(session) {
    id_ = session.addListener([this](const quilhost::HostEvent& e) {
      if (e.kind == quilhost::HostEvent::Kind::Info) infos.push_back(e.text);
      if (e.kind == quilhost::HostEvent::Kind::Command) commands.push_back(e.text);
    });
  }
  ~Heard() { session_.removeListener(id_); }
  Heard(const Heard&) = delete;
  Heard& operator=(const Heard&) = delete;

  std::vector<std::string> infos, commands;

 private:
  quilhost::Session& session_;
  int id_ = 0;
};

TEST(NodeMessagesTest, TheSearchsFallenBackPointsAreReadBack) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  // Point 0 lies inside a triangle; points 1 and 2 on the diagonal, inside none.
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), cloud({0.25f, 0.5f, 0.5f}, {0.25f, 0.5f, 0.5f}, kDeformedPoints)))
      << rig.error;
  Heard heard(rig.session);
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  std::vector<std::uint32_t> reported;
  for (const std::string& line : heard.infos) {
    if (const auto k = reportedFallback(line)) reported.push_back(*k);
  }
  EXPECT_EQ((std::vector<std::uint32_t>{1, 2}), reported);
}

TEST(NodeMessagesTest, TheKeptPointsLineIsRecognised) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  // A fourth point, past the binding, keeps its position.
  std::vector<double> points = kDeformedPoints;
  points.insert(points.end(), {0.33, 0.21, -0.4});
  ASSERT_TRUE(rig.session.setInputGeometry(
      rig.node, 0, cloud({0.25f, 0.75f, 0.5f, 0.3f}, {0.25f, 0.75f, 0.0f, 0.3f}, points), rig.error));
  Heard heard(rig.session);
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  ASSERT_EQ(1u, heard.infos.size());
  EXPECT_TRUE(quil::messages::isKeptPositionsLine(heard.infos[0])) << heard.infos[0];
}

TEST(NodeMessagesTest, TheProgressWindowIsFollowed) {
  Rig rig;
  ASSERT_TRUE(rig.ready()) << rig.error;
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  Heard heard(rig.session);
  ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
  std::vector<ProgressCommand> seen;
  for (const std::string& command : heard.commands) seen.push_back(quil::messages::progressCommandOf(command));
#if MAYA_API_VERSION >= 201600
  // The host's own progress calls: no window commands.
  EXPECT_TRUE(seen.empty());
#else
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(ProgressCommand::Begin, seen.front());
  EXPECT_EQ(ProgressCommand::End, seen.back());
  for (size_t k = 1; k + 1 < seen.size(); ++k) EXPECT_EQ(ProgressCommand::Step, seen[k]) << heard.commands[k];
#endif
}

}  // namespace
}  // namespace nodetest
