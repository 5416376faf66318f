// The surface binder against the truth (closest point on the vertex's UV island of PRE) on meshes made the way
// an artist's tools make them (tests/data/surface/makeFixtures.py). Each case prints its numbers and those of
// the face binder on the same meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "binding/bindingFile.h"
#include "tests/cli/cliFixture.h"
#include "tests/goal/goalMeasure.h"
#include "tests/goal/surfaceTruth.h"
#include "tools/io/objReader.h"

namespace {

using namespace quil::goal;

/// The binder whose accuracy is the goal; the face binder is measured beside it.
constexpr const char* kBinder = QUIL_GOAL_METHOD;

enum class Goal {
  /// BASE on PRE's surface, its UVs a little off: within 5 % (largest vertex) and 1 % (99th percentile)
  OnSurface,
  /// BASE farther from PRE than two of PRE's UV islands are from each other: no point binds across
  CloseIslands,
  /// BASE off PRE's surface with PRE's UVs: as the face binder binds it, within 1 %
  OffSurface,
};

struct GoalCase {
  const char* name;
  const char* family;  // <family>_pre.obj, <family>_target.obj
  const char* base;    // <base>.obj
  Goal goal;
};

void PrintTo(const GoalCase& c, std::ostream* os) { *os << c.name; }

const GoalCase kCases[] = {
    {"HeadDecimated", "head", "head_base_decimated", Goal::OnSurface},
    {"HeadRemeshed", "head", "head_base_remeshed", Goal::OnSurface},
    {"HeadRetopologised", "head", "head_base_retopo", Goal::OnSurface},
    {"HeadSmoothed", "head", "head_base_smoothed", Goal::OnSurface},
    {"HeadInflated", "head", "head_base_inflated", Goal::OffSurface},
    {"MirroredGrid", "mirror", "mirror_base_wrapped", Goal::OnSurface},
    {"ClosedLips", "lips", "lips_base_offset", Goal::CloseIslands},
    {"ClosedLipsJoinedAtTheCorners", "mouth", "lips_base_offset", Goal::CloseIslands},
    {"FoldedSleeveDecimated", "sleeve", "sleeve_base_decimated", Goal::OnSurface},
    {"FoldedSleeveRetopologised", "sleeve", "sleeve_base_retopo", Goal::OnSurface},
    {"SeamsDecimated", "seams", "seams_base_decimated", Goal::OnSurface},
    {"SeamsRemeshed", "seams", "seams_base_remeshed", Goal::OnSurface},
};

quil::io::ObjMesh readMesh(const std::string& path) {
  quil::io::ObjMesh mesh;
  std::string error;
  EXPECT_TRUE(quil::io::readObj(path, mesh, error, {.keepText = false})) << error;
  return mesh;
}

std::string dataPath(const std::string& name) { return std::string(QUIL_SURFACE_DATA) + "/" + name + ".obj"; }

class SurfaceGoalTest : public quil::test::CliFixture,
                        public ::testing::WithParamInterface<std::tuple<GoalCase, bool>> {
 protected:
  void SetUp() override {
    CliFixture::SetUp();
    const GoalCase& c = std::get<0>(GetParam());
    const std::string family = c.family;
    basePath_ = dataPath(c.base);
    prePath_ = dataPath(family + "_pre");
    targetPath_ = dataPath(family + "_target");
    base_ = readMesh(basePath_);
    pre_ = readMesh(prePath_);
    target_ = readMesh(targetPath_);
    tris_ = preTriangles(pre_, PieceRule::UvIsland);
    truth_ = truthBinding(base_, pre_, tris_);
    change_ = largestChange(pre_, target_);
  }

  bool absolute() const { return std::get<1>(GetParam()); }

  /// OUT's positions from quilmorph deform with method; the binding is saved to binding when given.
  std::vector<double> deformed(const std::string& method, const std::string& binding = "") {
    std::vector<std::string> args = {QUIL_TOOL,  "deform",   "--base",    basePath_, "--pre",
                                     prePath_,   "--target", targetPath_, "--out",   path(method + ".obj"),
                                     "--method", method,     "--quiet"};
    if (absolute()) args.push_back("--absolute");
    if (!binding.empty()) args.insert(args.end(), {"--binding", binding});
    const ProcessResult r = run(args);
    EXPECT_EQ(0, r.exitCode) << r.err;
    return readMesh(path(method + ".obj")).positions;
  }

  /// The points whose closest point of all of PRE lies outside the pieces their UVs name.
  std::size_t trapped() const {
    return static_cast<std::size_t>(std::count_if(truth_.begin(), truth_.end(), [](const TruthPoint& t) {
      return std::find(t.pieces.begin(), t.pieces.end(), t.nearestPiece) == t.pieces.end();
    }));
  }

  /// The points whose binding reaches a PRE vertex (of some weight) outside every piece the truth searched.
  std::size_t boundAcross(const std::string& bindingPath) const;

  std::string basePath_, prePath_, targetPath_;
  quil::io::ObjMesh base_, pre_, target_;
  PreTriangles tris_;
  std::vector<TruthPoint> truth_;
  double change_ = 0.0;
};

std::size_t SurfaceGoalTest::boundAcross(const std::string& bindingPath) const {
  quil::io::StoredBinding binding;
  std::string error;
  EXPECT_TRUE(quil::io::decodeBinding(quil::test::readText(bindingPath), binding, error)) << error;
  const auto pieces = vertexPieces(tris_, pre_.vertexCount());
  std::size_t across = 0;
  for (std::size_t v = 0; v < binding.points.size() && v < truth_.size(); ++v) {
    const auto& p = binding.points[v];
    const std::int32_t corners[3] = {p.a, p.b, p.c};
    const float weights[3] = {p.wa, p.wb, p.wc};
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      if (!p.bound() || weights[k] < 1e-3f) continue;
      bool shared = false;
      for (std::int32_t piece : pieces[corners[k]]) {
        for (std::int32_t searched : truth_[v].pieces) shared = shared || piece == searched;
      }
      inside = inside && shared;
    }
    across += inside ? 0 : 1;
  }
  return across;
}

TEST_P(SurfaceGoalTest, MatchesTheClosestPointOnItsUvIsland) {
  const GoalCase& c = std::get<0>(GetParam());
  const std::vector<bool> on = onSurface(truth_, tris_);
  const std::size_t onCount = static_cast<std::size_t>(std::count(on.begin(), on.end(), true));
  const std::vector<bool> keep = c.goal == Goal::OnSurface ? on : std::vector<bool>{};
  const std::vector<double> expected = truthOut(base_, pre_, target_, tris_, truth_, absolute());
  const std::string binding = path("surface.qmb");
  const std::vector<double> out = deformed(kBinder, binding);
  const std::vector<double> faces = deformed("faces");
  const Spread mine = spread(scaledGaps(out, expected, change_, keep));
  const Spread theirs = spread(scaledGaps(faces, expected, change_, keep));
  const Spread between = spread(scaledGaps(out, faces, change_));
  std::printf(
      "[ goal ] %s %s: %s max %.2f%% p99 %.2f%%, faces max %.2f%% p99 %.2f%%, %s to faces max %.2f%%; "
      "%zu of %zu vertices on the surface\n",
      c.name, absolute() ? "absolute" : "relative", kBinder, 100 * mine.max, 100 * mine.p99, 100 * theirs.max,
      100 * theirs.p99, kBinder, 100 * between.max, onCount, on.size());
  switch (c.goal) {
    case Goal::OnSurface:
      // The fixture must be what the case says: nearly every vertex on the surface with UVs nearly right.
      ASSERT_GE(onCount, on.size() * 95 / 100);
      EXPECT_LE(mine.max, 0.05);
      EXPECT_LE(mine.p99, 0.01);
      break;
    case Goal::CloseIslands:
      // The fixture must hold the trap: points whose closest point of all of PRE is on another piece.
      ASSERT_GT(trapped(), truth_.size() / 10);
      EXPECT_EQ(0u, boundAcross(binding)) << "points bound to another piece, of " << truth_.size();
      EXPECT_LE(mine.max, 0.01);
      break;
    case Goal::OffSurface: EXPECT_LE(between.max, 0.01); break;
  }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<GoalCase, bool>>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Absolute" : "Relative");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SurfaceGoalTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         caseName);

}  // namespace
