// A scene saved with a built node and loaded into a new session: the node
// comes back with its stored correspondence and needs no search; a damaged
// scene is refused before anything is made.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "common/checksum.h"
#include "tests/node/knownBinding.h"
#include "tests/support/meshes.h"
#include "tests/node/rig.h"

namespace nodetest {
namespace {

/// A directory of its own for one test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = testing::TempDir() + "quilSceneTest.XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  bool ok() const { return !path_.empty(); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

const std::vector<float> kPainted = {0.3f, 1.0f, 0.6f};

/// The scene text with `from` replaced by `to` in its body and the checksum line made to fit again,
/// so that only the parser can notice.
std::string resealed(const std::string& text, const std::string& from, const std::string& to) {
  std::string body = text.substr(0, text.rfind("checksum "));
  const size_t at = body.find(from);
  if (at != std::string::npos) body.replace(at, from.size(), to);
  const uint64_t h = quil::common::fnv1a64(body, quil::common::kSceneChecksumBasis);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return body + "checksum " + hex + "\n";
}

/// Builds one node in its own session and saves the scene; gives the built points.
bool saveBuiltScene(const std::string& path, std::vector<double>& built, std::string& error) {
  Rig rig;
  if (!rig.ready() || !rig.bind(preSquare(), inSquare(), deformedThree()) || !rig.setModes(false, true, 0.8f) ||
      !rig.session.paintWeights(rig.node, 0, kPainted) || !rig.session.evaluate(rig.node, 0)) {
    error = rig.error;
    return false;
  }
  built = rig.session.outputPoints(rig.node, 0);
  return rig.session.saveScene(path, error);
}

TEST(SceneTest, SavedNodeComesBackWithItsCorrespondence) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<double> built;
  std::string error;
  ASSERT_TRUE(saveBuiltScene(dir.file("built.scene"), built, error)) << error;

  quilhost::Session session;
  quilhost::Transcript transcript(session);
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  std::vector<MObject> nodes;
  ASSERT_TRUE(session.loadScene(dir.file("built.scene"), nodes, error)) << error;
  ASSERT_EQ(1u, nodes.size());
  const MObject node = nodes[0];
  double value = 0.0;
  ASSERT_TRUE(session.getNumber(node, "absolute", value));
  EXPECT_EQ(1.0, value);
  ASSERT_TRUE(session.getNumber(node, "sameTopo", value));
  EXPECT_EQ(0.0, value);
  ASSERT_TRUE(session.getNumber(node, "envelope", value));
  EXPECT_EQ(static_cast<double>(0.8f), value);
  const auto known = storedForm(kKnownBindings);
  for (size_t k = 0; k < 6; ++k) {
    std::vector<uint32_t> logical;
    std::vector<double> values;
    ASSERT_TRUE(session.getArray(node, kStoredAttributes[k], logical, values));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), logical) << kStoredAttributes[k];
    EXPECT_EQ(known[k], values) << kStoredAttributes[k];
  }

  // Meshes and painted weights come from the scene's other nodes; here the test hands them over again.
  ASSERT_TRUE(session.connectMesh(node, "preMesh", preSquare(), error)) << error;
  ASSERT_TRUE(session.connectMesh(node, "inMesh", inSquare(), error)) << error;
  ASSERT_TRUE(session.setInputGeometry(node, 0, deformedThree(), error)) << error;
  ASSERT_TRUE(session.paintWeights(node, 0, kPainted));
  transcript.clear();
  EXPECT_EQ(MStatus::kSuccess, session.evaluate(node, 0).statusCode());
  EXPECT_EQ(loadingLines(), transcript.texts(quilhost::HostEvent::Kind::Info));
  EXPECT_TRUE(transcript.texts(quilhost::HostEvent::Kind::Command).empty());
  EXPECT_TRUE(transcript.texts(quilhost::HostEvent::Kind::ProgressBegin).empty());
  EXPECT_EQ(built, session.outputPoints(node, 0));
}

TEST(SceneTest, SavingAgainGivesTheSameFile) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<double> built;
  std::string error;
  ASSERT_TRUE(saveBuiltScene(dir.file("first.scene"), built, error)) << error;
  quilhost::Session session;
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  std::vector<MObject> nodes;
  ASSERT_TRUE(session.loadScene(dir.file("first.scene"), nodes, error)) << error;
  ASSERT_TRUE(session.saveScene(dir.file("second.scene"), error)) << error;
  EXPECT_EQ(readAll(dir.file("first.scene")), readAll(dir.file("second.scene")));
}

struct DamageCase {
  const char* name;
  std::function<std::string(const std::string&)> damage;  // from the saved text to what is on disk
  bool sealed = false;                                    // the checksum still fits
  std::string shown = {};  // part of the message, for a token a megabyte long: how it is quoted cut short
};

const std::string kMegabyteOfNines(1 << 20, '9');
const std::string kMegabyteOfZeros(1 << 20, '0');

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const DamageCase kDamageCases[] = {
    {"TruncatedAtTheEnd", [](const std::string& t) { return t.substr(0, t.size() - 5); }},
    {"TruncatedAtALineEnd", [](const std::string& t) { return t.substr(0, t.rfind('\n', t.size() - 2) + 1); }},
    {"TruncatedInTheMiddle", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
    {"OneByteChanged",
     [](const std::string& t) {
       std::string d = t;
       char& c = d[d.find("pointsB")];
       c = 'q';
       return d;
     }},
    {"DigitChanged",
     [](const std::string& t) {
       std::string d = t;
       const size_t at = d.find("\n1 ");
       d[at + 1] = '7';
       return d;
     }},
    {"LineRemoved",
     [](const std::string& t) {
       const size_t from = t.find('\n') + 1;
       return t.substr(0, from) + t.substr(t.find('\n', from) + 1);
     }},
    {"ResealedUnknownAttribute", [](const std::string& t) { return resealed(t, "array pointsB", "array pointsZ"); },
     true},
    {"ResealedCountPastTheEnd",
     [](const std::string& t) { return resealed(t, "array weightsC 3", "array weightsC 9"); }, true},
    {"ResealedNotANumber", [](const std::string& t) { return resealed(t, "value absolute 1", "value absolute one"); },
     true},
    {"ResealedWithoutEnd", [](const std::string& t) { return resealed(t, "end\n", ""); }, true},
    {"ResealedUnknownType", [](const std::string& t) { return resealed(t, "node quilMorph", "node quilMorphX"); },
     true},
    {"ResealedIndexOutOfItsType",
     [](const std::string& t) { return resealed(t, "array pointsA 3\n0 ", "array pointsA 3\n0 1e19"); }, true},
    {"ResealedTooSparse", [](const std::string& t) { return resealed(t, "\n2 ", "\n100000000 "); }, true},
    {"Empty", [](const std::string&) { return std::string(); }},
    {"NotAScene", [](const std::string&) { return std::string("hello\n"); }},
    {"LongNodeType",
     [](const std::string& t) { return resealed(t, "node quilMorph", "node quilMorph" + kMegabyteOfNines); }, true,
     "node type 'quilMorph" + std::string(31, '9') + "...'"},
    {"LongAttribute",
     [](const std::string& t) { return resealed(t, "array pointsB", "array pointsB" + kMegabyteOfNines); }, true,
     "no storable attribute 'pointsB" + std::string(33, '9') + "...'"},
    {"LongValue",
     [](const std::string& t) { return resealed(t, "value absolute 1", "value absolute 0.5" + kMegabyteOfZeros); },
     true, "value '0.5" + std::string(37, '0') + "...' does not fit absolute"},
    {"LongElementValue",
     [](const std::string& t) {
       return resealed(t, "array pointsA 3\n0 ", "array pointsA 3\n0 0.5" + kMegabyteOfZeros);
     },
     true, "element value '0.5" + std::string(37, '0') + "...' does not fit pointsA"},
};

class DamagedSceneTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSceneTest, IsRefusedBeforeAnyNodeIsMade) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<double> built;
  std::string error;
  const std::string path = dir.file("built.scene");
  ASSERT_TRUE(saveBuiltScene(path, built, error)) << error;
  writeAll(path, GetParam().damage(readAll(path)));

  quilhost::Session session;
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  std::vector<MObject> nodes;
  error.clear();
  EXPECT_FALSE(session.loadScene(path, nodes, error));
  EXPECT_FALSE(error.empty());
  if (GetParam().sealed) {
    EXPECT_EQ(std::string::npos, error.find("checksum")) << error.substr(0, 300);
  }
  if (!GetParam().shown.empty()) {
    EXPECT_NE(std::string::npos, error.find(GetParam().shown)) << error.substr(0, 300);
    EXPECT_LT(error.size(), path.size() + 200);
  }
  EXPECT_TRUE(nodes.empty());
  EXPECT_TRUE(session.nodes().empty());
}

INSTANTIATE_TEST_SUITE_P(Scene, DamagedSceneTest, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

TEST(SceneTest, TargetIndicesAbove32767SurviveASavedScene) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  // 200 x 165 = 33000 target vertices; the deformed points sit near the last ones.
  const quil::Mesh target = testmesh::grid(199, 164);
  const quil::Mesh moved = testmesh::moved(target, 0.0, 0.0, 1.0);
  const quil::Mesh deformed = testmesh::pointCloud({0.9975f, 0.991f, 0.996f}, {0.9985f, 0.9975f, 0.9991f});
  std::vector<double> built;
  std::string error;
  {
    Rig rig;
    ASSERT_TRUE(rig.ready()) << rig.error;
    ASSERT_TRUE(rig.bind(target, moved, deformed)) << rig.error;
    ASSERT_TRUE(rig.session.evaluate(rig.node, 0));
    built = rig.session.outputPoints(rig.node, 0);
    ASSERT_TRUE(rig.session.saveScene(dir.file("large.scene"), error)) << error;
  }
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  std::vector<MObject> nodes;
  ASSERT_TRUE(session.loadScene(dir.file("large.scene"), nodes, error)) << error;
  ASSERT_EQ(1u, nodes.size());
  std::vector<uint32_t> logical;
  std::vector<double> values;
  ASSERT_TRUE(session.getArray(nodes[0], "pointsA", logical, values));
  ASSERT_EQ(3u, values.size());
  for (double index : values) EXPECT_LT(32767.0, index);
  ASSERT_TRUE(session.connectMesh(nodes[0], "preMesh", target, error)) << error;
  ASSERT_TRUE(session.connectMesh(nodes[0], "inMesh", moved, error)) << error;
  ASSERT_TRUE(session.setInputGeometry(nodes[0], 0, deformed, error)) << error;
  transcript.clear();
  ASSERT_TRUE(session.evaluate(nodes[0], 0));
  EXPECT_EQ(loadingLines(), transcript.texts(quilhost::HostEvent::Kind::Info));
  EXPECT_EQ(built, session.outputPoints(nodes[0], 0));
}

TEST(SceneTest, ResealedUnchangedSceneLoads) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<double> built;
  std::string error;
  const std::string path = dir.file("built.scene");
  ASSERT_TRUE(saveBuiltScene(path, built, error)) << error;
  const std::string text = readAll(path);
  ASSERT_EQ(text, resealed(text, "", ""));
}

TEST(SceneTest, MissingFileIsRefused) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  quilhost::Session session;
  std::string error;
  ASSERT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
  std::vector<MObject> nodes;
  EXPECT_FALSE(session.loadScene(dir.file("none.scene"), nodes, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(session.nodes().empty());
}

TEST(SceneTest, SceneOfAnUnloadedTypeIsRefused) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<double> built;
  std::string error;
  ASSERT_TRUE(saveBuiltScene(dir.file("built.scene"), built, error)) << error;
  quilhost::Session session;
  std::vector<MObject> nodes;
  EXPECT_FALSE(session.loadScene(dir.file("built.scene"), nodes, error));
  EXPECT_NE(std::string::npos, error.find("quilMorph")) << error;
  EXPECT_TRUE(session.nodes().empty());
}

}  // namespace
}  // namespace nodetest
