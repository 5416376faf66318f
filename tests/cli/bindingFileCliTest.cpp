// Binding files as quilmorph reads them: unbound points, files of older versions, what their keys cover.
#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binding/bindingFile.h"
#include "tests/cli/cliFixture.h"
#include "tests/tools/legacyBindingBytes.h"
#include "tests/tools/legacyBindingBytes.h"
#include "tools/io/objReader.h"

namespace {

using quil::Correspondence;
using quil::io::StoredBinding;
using quil::test::exists;
using quil::test::readText;
using quil::test::uvGridObj;
using quil::test::vertexLines;
using quil::test::writeText;

class BindingFileCliTest : public quil::test::CliFixture {
 protected:
  // Makes a node binding for the test's meshes and returns it decoded, with the run's output.
  StoredBinding madeBinding() {
    auto r = run(deformArgs("made.obj"), {"--method", "node", "--binding", path("made.qmb")});
    EXPECT_EQ(0, r.exitCode) << r.err;
    StoredBinding binding;
    std::string error;
    EXPECT_TRUE(quil::io::decodeBinding(readText(path("made.qmb")), binding, error)) << error;
    return binding;
  }
};

TEST_F(BindingFileCliTest, UnboundPointsKeepTheirPositionsAndTheOthersMoveAsBefore) {
  StoredBinding binding = madeBinding();
  ASSERT_EQ(100u, binding.baseCount());
  for (const size_t k : {0u, 37u, 99u}) binding.points[k] = Correspondence{};
  writeText(path("partial.qmb"), quil::io::encodeBinding(binding));

  auto r = run(deformArgs(), {"--binding", path("partial.qmb"), "--dump-correspondence", path("c.csv")});
  ASSERT_EQ(0, r.exitCode) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("quilMorph: 3 points kept their positions")) << r.out;
  const auto base = vertexLines(readText(path("base.obj")));
  const auto made = vertexLines(readText(path("made.obj")));
  const auto out = vertexLines(readText(path("out.obj")));
  ASSERT_EQ(100u, out.size());
  for (size_t k = 0; k < out.size(); ++k) {
    const bool unbound = k == 0 || k == 37 || k == 99;
    EXPECT_EQ(unbound ? base[k] : made[k], out[k]) << "vertex " << k;
  }
  EXPECT_NE(std::string::npos, readText(path("c.csv")).find("\n37,-1,-1,-1,nan,nan,nan\n"));
}

TEST_F(BindingFileCliTest, FilesOfOlderVersionsStillLoad) {
  const StoredBinding binding = madeBinding();
  // The same binding as the node's six arrays in the element layout of versions 1 and 2.
  std::vector<quil::test::LegacyArray> arrays(6);
  for (uint32_t i = 0; i < binding.baseCount(); ++i) {
    const Correspondence& p = binding.points[i];
    const uint32_t values[6] = {static_cast<uint32_t>(p.a),    static_cast<uint32_t>(p.b),
                                static_cast<uint32_t>(p.c),    std::bit_cast<uint32_t>(p.wa),
                                std::bit_cast<uint32_t>(p.wb), std::bit_cast<uint32_t>(p.wc)};
    for (size_t k = 0; k < 6; ++k) arrays[k].push_back({i, values[k]});
  }
  for (const uint32_t version : {1u, 2u}) {
    const std::string name = "v" + std::to_string(version);
    writeText(path(name + ".qmb"), quil::test::legacyBindingBytes(version, binding.baseCount(), binding.targetCount,
                                                                  binding.meshKey, arrays));
    auto r = run(deformArgs(name + ".obj"), {"--binding", path(name + ".qmb"), "--host-log", path(name + ".log")});
    ASSERT_EQ(0, r.exitCode) << name << ": " << r.err;
    EXPECT_EQ(readText(path("made.obj")), readText(path(name + ".obj"))) << name;
    EXPECT_EQ(std::string::npos, readText(path(name + ".log")).find("progress:")) << name << ": no search";
  }
}

// The OBJ text with the texture coordinates of the first two corners of its first face swapped: the same
// positions, UVs and faces, laid out otherwise in UV space.
std::string withFirstCornerUvsSwapped(const std::string& obj) {
  const size_t at = obj.find("\nf ") + 1;
  const size_t end = obj.find('\n', at);
  std::istringstream corners(obj.substr(at + 2, end - at - 2));
  std::string first, second, rest;
  corners >> first >> second;
  std::getline(corners, rest);
  const auto vertex = [](const std::string& c) { return c.substr(0, c.find('/')); };
  const auto uv = [](const std::string& c) { return c.substr(c.find('/')); };
  return obj.substr(0, at) + "f " + vertex(first) + uv(second) + " " + vertex(second) + uv(first) + rest +
         obj.substr(end);
}

TEST_F(BindingFileCliTest, AFaceBindingIsRefusedForAPreOfOtherUvIndices) {
  ASSERT_EQ(0, run(bindArgs("faces.qmb"), {"--method", "faces"}).exitCode);
  ASSERT_EQ(0, run(bindArgs("node.qmb"), {"--method", "node"}).exitCode);
  const std::string pre = readText(path("pre.obj"));
  ASSERT_NE(pre, withFirstCornerUvsSwapped(pre));
  writeText(path("pre.obj"), withFirstCornerUvsSwapped(pre));
  auto faces = run(deformArgs(), {"--binding", path("faces.qmb")});
  EXPECT_EQ(2, faces.exitCode);
  EXPECT_EQ("quilmorph: error: " + path("faces.qmb") +
                ": binding made for other meshes (their UV layout or faces differ from " + path("base.obj") + " and " +
                path("pre.obj") + ", or " + path("pre.obj") + "'s positions do)\n",
            faces.err);
  EXPECT_FALSE(exists(path("out.obj")));
  // A node binding reads BASE and the node's search target (PRE in bind, TARGET here), not PRE.
  auto node = run(deformArgs(), {"--binding", path("node.qmb")});
  EXPECT_EQ(0, node.exitCode) << node.err;
}

TEST_F(BindingFileCliTest, AFaceBindingOfVersion3IsCheckedByTheKeyItWasMadeWith) {
  ASSERT_EQ(0, run(bindArgs("faces.qmb"), {"--method", "faces"}).exitCode);
  StoredBinding binding;
  std::string error;
  ASSERT_TRUE(quil::io::decodeBinding(readText(path("faces.qmb")), binding, error)) << error;
  // As earlier builds keyed a face binding: BASE and TARGET, and PRE's positions.
  quil::io::ObjMesh base, pre, target;
  ASSERT_TRUE(quil::io::readObj(path("base.obj"), base, error)) << error;
  ASSERT_TRUE(quil::io::readObj(path("pre.obj"), pre, error)) << error;
  ASSERT_TRUE(quil::io::readObj(path("target.obj"), target, error)) << error;
  writeText(path("v3.qmb"), quil::test::version3BindingBytes(binding, quil::test::olderBindingKey(base, target, &pre)));

  auto v4 = run(deformArgs("v4.obj"), {"--binding", path("faces.qmb")});
  ASSERT_EQ(0, v4.exitCode) << v4.err;
  auto v3 = run(deformArgs("v3.obj"), {"--binding", path("v3.qmb")});
  ASSERT_EQ(0, v3.exitCode) << v3.err;
  EXPECT_EQ(readText(path("v4.obj")), readText(path("v3.obj")));
  // Its key covers PRE's positions, so another PRE is still refused.
  writeText(path("pre.obj"), uvGridObj(6, 0.1, true));
  auto moved = run(deformArgs("moved.obj"), {"--binding", path("v3.qmb")});
  EXPECT_EQ(2, moved.exitCode);
  EXPECT_NE(std::string::npos, moved.err.find("v3.qmb: binding made for other meshes")) << moved.err;
}

// Files of versions 1 and 2 that declare 134217728 points (3.2 GB of entries) in 52 and 60 bytes.
TEST_F(BindingFileCliTest, APointCountBeyondTheFileIsRefusedBeforeAllocating) {
  for (const uint32_t version : {1u, 2u}) {
    const std::string name = "huge" + std::to_string(version) + ".qmb";
    writeText(path(name), quil::test::legacyBindingBytes(version, 0x8000000u, 49, 1, {}));
    auto r = run(quil::test::memoryLimited(deformArgs(), 1ll << 30), {"--binding", path(name)});
    EXPECT_EQ(2, r.exitCode) << name;
    EXPECT_EQ("quilmorph: error: " + path(name) +
                  ": binding file truncated: 134217728 points declared, the file has room for 0\n",
              r.err);
  }
}

TEST_F(BindingFileCliTest, SavedBindingIsTheNodeMethodWithoutLimit) {
  const StoredBinding binding = madeBinding();
  EXPECT_EQ(quil::io::BindingMethod::Node, binding.method);
  EXPECT_FALSE(binding.maxDistance.has_value());
  EXPECT_FALSE(binding.points.empty());
  for (const Correspondence& p : binding.points) EXPECT_TRUE(p.bound());
}

}  // namespace
