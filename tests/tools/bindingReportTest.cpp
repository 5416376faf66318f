/*
 * Checks how a binding is reported: which vertex a line of the node's search names as fallen back,
 * which status each point gets, and how the result reads as a summary line, a CSV and a PNG.
 * Reports come from nodeBindingReport or faceBindingReport, or are filled in by hand where only
 * the output matters, and then go to reportSummary, reportCsv or reportImagePng. Most expected
 * figures follow from small inputs that can be worked out on paper.
 */
#include "binding/bindingReport.h"

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using quil::Correspondence;
using quil::bind::BindStatus;
using quil::bind::PointBinding;
using quil::io::BindingMethod;
using quil::io::StoredBinding;

struct LineCase {
  const char* name;
  const char* line;
  std::optional<std::uint32_t> index;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Only a line that starts with the search's words and goes on with an index counts. After the
// three dashes, "-1" in NegativeIndex is no vertex, and one leading blank is enough to reject
// Indented.
const LineCase kLineCases[] = {
    {"Reported", "Not inside---7-----at---50", 7u},
    {"LargeIndex", "Not inside---1210-----at---50", 1210u},
    {"NoIndex", "Not inside---", std::nullopt},
    {"NegativeIndex", "Not inside----1-----at---50", std::nullopt},
    {"FailsLine", "\nFails:  3", std::nullopt},
    {"Trace", "quilMorph: 3 points kept their positions: their correspondence or target vertex is missing",
     std::nullopt},
    {"Indented", " Not inside---7-----at---50", std::nullopt},
};

class ReportedFallbackTest : public testing::TestWithParam<LineCase> {};

TEST_P(ReportedFallbackTest, NamesTheVertexOfTheSearchsLine) {
  EXPECT_EQ(GetParam().index, reportedFallback(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Lines, ReportedFallbackTest, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& test) { return std::string(test.param.name); });

// PRE: vertices 0..3 of a unit square whose longest face edge is taken as 1, and vertex 4 far along x.
ReportMesh squareAndFarVertex(double far) {
  // longestEdge is set by hand, not measured from the positions, so the spike limit stays at 3 x 1
  // wherever vertex 4 is put.
  ReportMesh pre;
  pre.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, far, 0, 0};
  pre.longestEdge = 1.0;
  pre.vertexU = {0, 1, 1, 0, 9};
  pre.vertexV = {0, 0, 1, 1, 0};
  return pre;
}

// Point 1 is bound to vertices 0, 1 and 4, which lie on the x axis at 0, 1 and far, so its longest
// edge is far. At 4 it exceeds the limit of 3 and counts; at exactly 3 it does not, as the
// comparison is strict.
TEST(BindingReportTest, NodeSpikesAreTrianglesLongerThanThreeLongestEdges) {
  StoredBinding binding;
  binding.targetCount = 5;
  // Point 0 inside the square, point 1 on a triangle reaching vertex 4, point 2 unbound, point 3 reported.
  binding.points = {
      {0, 1, 2, 0.5f, 0.25f, 0.25f}, {0, 1, 4, 0.5f, 0.25f, 0.25f}, Correspondence{}, {3, 3, 3, 1.0f, 0.0f, 0.0f}};
  // Point 0 is bound at 0.5 (0, 0, 0) + 0.25 (1, 0, 0) + 0.25 (1, 1, 0) = (0.5, 0.25, 0), straight
  // below its own position. The same weights give UV (0.5, 0.25), its own UV, so the gap is 0.
  // Halves and quarters are exact in binary, which lets the checks below ask for equality.
  ReportMesh base;
  base.positions = {0.5, 0.25, 0.5, 0, 0, 2, 0, 0, 0, 0, 1, 0};
  base.vertexU = {0.5f, 0.0f, 0.0f, 0.5f};
  base.vertexV = {0.25f, 0.0f, 0.0f, 1.0f};
  for (const auto& [far, spikes] : {std::pair{4.0, 1u}, std::pair{3.0, 0u}}) {
    // The flags run parallel to the points: the last one marks point 3 as reported by the search.
    const BindingReport report = nodeBindingReport(binding, {false, false, false, true}, base, squareAndFarVertex(far));
    EXPECT_EQ(spikes, report.spikes) << "vertex 4 at " << far << ": its triangle spans " << far;
    ASSERT_EQ(4u, report.points.size());
    EXPECT_EQ(BindStatus::InsideFace, report.points[0].status);
    EXPECT_EQ(BindStatus::InsideFace, report.points[1].status) << "weights alone tell no fallback";
    EXPECT_EQ(BindStatus::Unbound, report.points[2].status);
    EXPECT_EQ(BindStatus::FellBack, report.points[3].status);
    EXPECT_EQ(0.0f, report.points[0].uvGap);
    EXPECT_EQ(0.5, report.points[0].distance) << "half a unit above its bound point";
    // Point 3 rests wholly on vertex 3 with UV (0, 1), while its own UV is (0.5, 1).
    EXPECT_FLOAT_EQ(0.5f, report.points[3].uvGap);
  }
}

// The hint to try another method ends the line only when there are spikes.
TEST(BindingReportTest, NodeSummaryNamesCountsAndTheHint) {
  BindingReport report;
  report.points = {
      {BindStatus::InsideFace, 0.0f, 0.0}, {BindStatus::FellBack, 0.0f, 0.0}, {BindStatus::Unbound, 0.0f, 0.0}};
  report.spikes = 2;
  EXPECT_EQ(
      "quilmorph: binding by the node's search, 3 points: 1 inside a triangle, 1 fallen back on one vertex, "
      "1 left in place; 2 triangles span more than 3x PRE's longest edge; try --method surface",
      reportSummary(report));
  report.points = {{BindStatus::InsideFace, 0.0f, 0.0}};
  report.spikes = 0;
  EXPECT_EQ(
      "quilmorph: binding by the node's search, 1 points: 1 inside a triangle, 0 fallen back on one vertex, "
      "0 left in place; 0 triangles span more than 3x PRE's longest edge",
      reportSummary(report));
}

TEST(BindingReportTest, FaceSummaryTakesTheLargestGapOfPointsOutsideEveryFace) {
  std::vector<PointBinding> bindings(6);
  const BindStatus statuses[6] = {BindStatus::InsideFace,   BindStatus::ResolvedByPosition, BindStatus::OutsideFaces,
                                  BindStatus::OutsideFaces, BindStatus::NearestSurface,     BindStatus::Unbound};
  // Only the two OutsideFaces points, with 0.125 and 0.25, may set the largest gap; 7 and 9 belong
  // to other statuses and would show up if they were let in. Distances equal the index, so leaving
  // out the unbound point's 5 makes 4 the largest.
  const float gaps[6] = {0.0f, 0.0f, 0.125f, 0.25f, 7.0f, 9.0f};
  for (std::size_t k = 0; k < 6; ++k) {
    bindings[k].status = statuses[k];
    bindings[k].uvGap = gaps[k];
    bindings[k].distance = static_cast<double>(k);
  }
  const BindingReport report = faceBindingReport(bindings);
  EXPECT_EQ(
      "quilmorph: binding by faces, 6 points: 1 inside a face, 1 resolved by position among several, "
      "2 outside every face (largest UV gap 0.25), 1 without UV bound by position, 0 fallen back on one "
      "vertex, 1 left in place; 3D distance to the bound point: largest 4, 99th percentile 4",
      reportSummary(report));
  // The unbound row keeps its last three fields empty, although the point carries a gap and a
  // distance.
  EXPECT_EQ(
      "index,status,uv_gap,distance,surface_shift\n0,inside,0,0,0\n1,resolved,0,1,0\n2,outside,0.125,2,0\n"
      "3,outside,0.25,3,0\n4,no_uv,7,4,0\n5,unbound,,,\n",
      reportCsv(report));
}

// 200 bound points 1 to 200 away: the 99th percentile is the 198th nearest (nearest rank).
TEST(BindingReportTest, SurfaceSummaryGivesTheDistancesAndTheShifts) {
  std::vector<quil::bind::PointBinding> bindings(201);
  for (std::size_t k = 0; k < 200; ++k) {
    bindings[k].status = BindStatus::InsideFace;
    // Distances fall from 200 to 1, so taking the 198th entry as it stands would give 3, not 198:
    // the percentile needs them in order.
    bindings[k].distance = static_cast<double>(200 - k);
    // Shifts are 0, 0.5 and 1 for the first three points, hence two moved and a largest shift of
    // 1.
    bindings[k].surfaceShift = k < 3 ? 0.5 * static_cast<double>(k) : 0.0;
  }
  bindings[200].status = BindStatus::Unbound;
  bindings[200].distance = 1000.0;  // refused for it: not a bound point's
  const std::string line = reportSummary(faceBindingReport(bindings, BindingMethod::Surface, {}));
  EXPECT_EQ(0u, line.find("quilmorph: binding by surface, 201 points: 200 inside a face")) << line;
  EXPECT_NE(std::string::npos, line.find("; 2 moved from their UV place to the nearest point (largest shift 1)"))
      << line;
  EXPECT_NE(std::string::npos, line.find("; 3D distance to the bound point: largest 200, 99th percentile 198")) << line;
  EXPECT_EQ(std::string::npos, line.find("does not lie")) << line;
  EXPECT_NE(std::string::npos,
            reportCsv(faceBindingReport(bindings, BindingMethod::Surface, {})).find("\n2,inside,0,198,1\n"));
}

TEST(BindingReportTest, SurfaceSummarySaysWhenTheUvPlacesStood) {
  std::vector<quil::bind::PointBinding> bindings(2);
  quil::bind::SurfaceCheck check;
  // This flag brings in the sentence about BASE; the test above passes a default check and expects
  // none.
  check.onSurface = false;
  check.medianOffset = 2.5;
  check.medianEdge = 0.5;
  const std::string line = reportSummary(faceBindingReport(bindings, BindingMethod::Surface, check));
  EXPECT_NE(std::string::npos,
            line.find("; BASE does not lie on PRE's surface (median distance 2.5 over PRE's median edge 0.5): every "
                      "point keeps its UV place, as --method faces binds it"))
      << line;
}

TEST(BindingReportTest, ImageIsAPngOfTheAskedSize) {
  BindingReport report;
  report.points = {{BindStatus::InsideFace, 0.0f, 0.0}, {BindStatus::FellBack, 0.0f, 0.0}};
  ReportMesh base, pre = squareAndFarVertex(4.0);
  // The second point has no usable u, yet the image must still be made.
  base.vertexU = {0.5f, std::numeric_limits<float>::quiet_NaN()};
  base.vertexV = {0.5f, 0.5f};
  pre.u = {0, 1, 1, 0};
  pre.v = {0, 0, 1, 1};
  pre.faceCounts = {3, 3};
  pre.faceUvs = {0, 1, 2, 0, 2, 7};  // one corner names no UV of the list: left out
  const std::string png = reportImagePng(report, base, pre, 64);
  // The reads below go up to byte 23, so a shorter result has to stop the test here.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), png.substr(0, 8));
  // In a PNG, width and height follow the 8-byte signature and the header chunk's length and type,
  // as big-endian 32-bit numbers: 0x40 is 64. The explicit length keeps the zero bytes in the
  // string.
  EXPECT_EQ(std::string("\0\0\0\x40\0\0\0\x40", 8), png.substr(16, 8));
}

}  // namespace
