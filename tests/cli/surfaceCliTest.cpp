// --method surface, the default: what a binding file of it records and what its key covers, how a file is
// restored whatever the default, and what the summary says.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binding/bindingFile.h"
#include "tests/cli/cliFixture.h"

namespace {

using quil::io::BindingMethod;
using quil::io::StoredBinding;
using quil::test::exists;
using quil::test::readText;
using quil::test::uvGridObj;
using quil::test::writeText;

BindingMethod methodOf(const std::string& path) { return quil::test::decodedBinding(path).method; }

// The largest distance the summary line gives; NaN when it gives none.
double largestDistance(const std::string& summary) {
  const std::string lead = "; 3D distance to the bound point: largest ";
  const size_t at = summary.find(lead);
  return at == std::string::npos ? std::nan("") : std::strtod(summary.c_str() + at + lead.size(), nullptr);
}

class SurfaceCliTest : public quil::test::CliFixture {};

TEST_F(SurfaceCliTest, IsTheDefaultOfBindAndDeform) {
  auto bound = run(bindArgs("bind.qmb"));
  ASSERT_EQ(0, bound.exitCode) << bound.err;
  EXPECT_EQ(BindingMethod::Surface, methodOf(path("bind.qmb")));
  EXPECT_EQ(0u, bound.out.find("quilmorph: binding by surface, 100 points: ")) << bound.out;
  auto made = run(deformArgs(), {"--binding", path("made.qmb")});
  ASSERT_EQ(0, made.exitCode) << made.err;
  EXPECT_EQ(BindingMethod::Surface, methodOf(path("made.qmb")));
  // BASE lies on PRE's plane but its UVs are laid out a little otherwise: the surface binds every point where
  // it is, up to single-precision weights; the faces where its UVs place it.
  auto faces = run(deformArgs("faces.obj"), {"--method", "faces"});
  ASSERT_EQ(0, faces.exitCode) << faces.err;
  EXPECT_LT(largestDistance(made.out), 1e-6) << made.out;
  EXPECT_GT(largestDistance(faces.out), 1e-4) << faces.out;
}

// A file is restored with the method it records when --method is not given; a --method that differs is refused.
TEST_F(SurfaceCliTest, FileIsRestoredWithItsOwnMethod) {
  for (const char* method : {"node", "faces", "surface"}) {
    SCOPED_TRACE(method);
    const std::string file = path(std::string(method) + ".qmb");
    ASSERT_EQ(0, run(bindArgs(file.substr(file.rfind('/') + 1)), {"--method", method}).exitCode);
    auto restored = run(deformArgs(), {"--binding", file});
    EXPECT_EQ(0, restored.exitCode) << restored.err;
    EXPECT_TRUE(restored.out.empty()) << "restored, not bound again: " << restored.out;
    for (const char* other : {"node", "faces", "surface"}) {
      if (std::string(other) == method) continue;
      auto refused = run(deformArgs("refused.obj"), {"--method", other, "--binding", file});
      EXPECT_EQ(2, refused.exitCode) << other;
      EXPECT_NE(std::string::npos, refused.err.find("binding made with the other method")) << refused.err;
      EXPECT_FALSE(exists(path("refused.obj")));
    }
  }
}

// The surface binder read BASE's positions as well as PRE's: a file of it is refused when either moved.
TEST_F(SurfaceCliTest, BindingIsRefusedWhenBaseOrPrePositionsMoved) {
  const std::string base = readText(path("base.obj")), pre = readText(path("pre.obj"));
  struct Moved {
    const char* file;
    std::string text;
  };
  for (const Moved& moved : {Moved{"base.obj", uvGridObj(9, 0.2)}, Moved{"pre.obj", uvGridObj(6, 0.2, true)}}) {
    SCOPED_TRACE(moved.file);
    writeText(path("base.obj"), base);
    writeText(path("pre.obj"), pre);
    std::remove(path("out.obj").c_str());
    ASSERT_EQ(0, run(bindArgs("surface.qmb")).exitCode);
    ASSERT_EQ(0, run(bindArgs("faces.qmb"), {"--method", "faces"}).exitCode);
    writeText(path(moved.file), moved.text);
    auto r = run(deformArgs(), {"--binding", path("surface.qmb")});
    EXPECT_EQ(2, r.exitCode);
    EXPECT_EQ("quilmorph: error: " + path("surface.qmb") +
                  ": binding made for other meshes (their UV layout or faces differ from " + path("base.obj") +
                  " and " + path("pre.obj") + ", or the positions of either do)\n",
              r.err);
    EXPECT_FALSE(exists(path("out.obj")));
    // A face binding did not read BASE's positions.
    const bool baseMoved = std::string(moved.file) == "base.obj";
    EXPECT_EQ(baseMoved ? 0 : 2, run(deformArgs(), {"--binding", path("faces.qmb")}).exitCode);
  }
}

// BASE lifted far off PRE, sharing its UVs: the UV places stand, and the summary says so.
TEST_F(SurfaceCliTest, BaseOffPresSurfaceKeepsTheUvPlaces) {
  std::string lifted;
  std::istringstream in(uvGridObj(9, 0.0));
  for (std::string line; std::getline(in, line);)
    lifted += line.rfind("v ", 0) == 0 ? line.substr(0, line.rfind(' ')) + " 3\n" : line + "\n";
  writeText(path("base.obj"), lifted);
  auto surface = run(bindArgs("surface.qmb"), {"--report", path("s.csv")});
  auto faces = run(bindArgs("faces.qmb"), {"--method", "faces", "--report", path("f.csv")});
  ASSERT_EQ(0, surface.exitCode) << surface.err;
  ASSERT_EQ(0, faces.exitCode) << faces.err;
  EXPECT_NE(std::string::npos, surface.out.find("; BASE does not lie on PRE's surface (median distance 3 over PRE's "
                                                "median edge "))
      << surface.out;
  EXPECT_NE(std::string::npos, surface.out.find("every point keeps its UV place, as --method faces binds it"));
  EXPECT_EQ(readText(path("f.csv")), readText(path("s.csv")));
}

}  // namespace
