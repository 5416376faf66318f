// The binders tell once when they have read the meshes' face lists and PRE's UVs: what they bind after
// is the same when those are gone by then.
#include "tests/bind/bindMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "bind/surfaceBinding.h"

namespace quil::bind::test {
namespace {

// Both binders are run through this one function pointer type, so a single test body serves for
// either; name ends up in the test's name and in failure messages.
struct Binder {
  const char* name;
  std::vector<PointBinding> (*bind)(const Mesh& base, const Mesh& pre, const FaceBindOptions& options);
};

void PrintTo(const Binder& b, std::ostream* os) { *os << b.name; }

// bindToSurface can also take a SurfaceCheck as a fourth argument; this wrapper gives it the
// three-argument shape that Binder::bind needs.
std::vector<PointBinding> bySurface(const Mesh& base, const Mesh& pre, const FaceBindOptions& options) {
  return bindToSurface(base, pre, options);
}

const Binder kBinders[] = {{"Faces", bindToFaces}, {"Surface", bySurface}};

// Every face list overwritten: a binder that read one afterwards would bind otherwise.
void spoilFaces(Mesh& mesh) {
  // The lists keep their lengths and only their values change, so a late read shows as a different
  // binding and not as a read past the end.
  for (std::vector<std::int32_t>* list : {&mesh.faceCounts, &mesh.faceVertices, &mesh.faceUvs})
    std::fill(list->begin(), list->end(), 0);
}

class FacesReadTest : public testing::TestWithParam<Binder> {};

TEST_P(FacesReadTest, IsToldOnceAndBindsAsWithTheFacesKept) {
  const FoldedSheet sheet;
  const Mesh pre = sheet.pre(), base = sheet.base(6, 11);
  const std::vector<PointBinding> kept = GetParam().bind(base, pre, FaceBindOptions{});
  // The callback overwrites its meshes while the binder is still running, so the second run gets
  // copies and the first run's result comes from unchanged data.
  Mesh preCopy = pre, baseCopy = base;
  int told = 0;
  FaceBindOptions options;
  // The lambda holds references to told and both copies, so all three must outlive the bind call
  // that invokes it.
  options.facesRead = [&] {
    ++told;
    spoilFaces(preCopy);
    spoilFaces(baseCopy);
    // Only PRE's UVs are wiped. BASE's u and v stay as they are, since the callback makes no
    // promise about them.
    std::fill(preCopy.u.begin(), preCopy.u.end(), 0.0f);
    std::fill(preCopy.v.begin(), preCopy.v.end(), 0.0f);
  };
  const std::vector<PointBinding> spoiled = GetParam().bind(baseCopy, preCopy, options);
  // A binder that never called back would leave the copies unspoiled and pass every comparison
  // below, so the count is checked first.
  EXPECT_EQ(1, told);
  ASSERT_EQ(kept.size(), spoiled.size());
  for (std::size_t k = 0; k < kept.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k);
    EXPECT_EQ(kept[k].status, spoiled[k].status);
    EXPECT_EQ((std::vector<std::int32_t>{kept[k].a, kept[k].b, kept[k].c}),
              (std::vector<std::int32_t>{spoiled[k].a, spoiled[k].b, spoiled[k].c}));
    // The weights are compared exactly, without a tolerance: equal input must give equal floats.
    EXPECT_EQ((std::vector<float>{kept[k].wa, kept[k].wb, kept[k].wc}),
              (std::vector<float>{spoiled[k].wa, spoiled[k].wb, spoiled[k].wc}));
  }
}

INSTANTIATE_TEST_SUITE_P(Binders, FacesReadTest, testing::ValuesIn(kBinders),
                         [](const testing::TestParamInfo<Binder>& b) { return std::string(b.param.name); });

}  // namespace
}  // namespace quil::bind::test
