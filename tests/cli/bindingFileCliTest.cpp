// Binding files as quilmorph reads them: unbound points, and files of older versions.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cliFixture.h"
#include "io/bindingFile.h"
#include "legacyBindingBytes.h"

namespace {

using quil::io::PointCorrespondence;
using quil::io::StoredBinding;
using quil::test::readText;
using quil::test::vertexLines;
using quil::test::writeText;

class BindingFileCliTest : public quil::test::CliFixture {
 protected:
  // Makes a node binding for the test's meshes and returns it decoded, with the run's output.
  StoredBinding madeBinding() {
    auto r = run(deformArgs("made.obj"), {"--binding", path("made.qmb")});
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
  for (const size_t k : {0u, 37u, 99u}) binding.points[k] = PointCorrespondence{};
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
    const PointCorrespondence& p = binding.points[i];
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

TEST_F(BindingFileCliTest, SavedBindingIsTheNodeMethodWithoutLimit) {
  const StoredBinding binding = madeBinding();
  EXPECT_EQ(quil::io::BindingMethod::Node, binding.method);
  EXPECT_FALSE(binding.maxDistance.has_value());
  EXPECT_FALSE(binding.points.empty());
  for (const PointCorrespondence& p : binding.points) EXPECT_TRUE(p.bound());
}

}  // namespace
