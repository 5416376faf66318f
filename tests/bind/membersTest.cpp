// Binding a deformer's set: the members are bound as a whole binding binds them, every other
// vertex is left unbound, and indices that name no vertex are passed over.
#include "tests/bind/bindMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quil::bind::test {
namespace {

TEST(FaceBindMembersTest, BindsTheMembersAsTheWholeBindingDoesAndNoOtherVertex) {
  const FoldedSheet sheet;
  const Mesh pre = sheet.pre();
  const Mesh base = sheet.base(6, 11);
  const std::vector<PointBinding> whole = bindToFaces(base, pre, FaceBindOptions{});
  const std::vector<std::int32_t> members = {-1, 0, 7, 20, 48, 1000};
  FaceBindOptions options;
  options.members = members;
  const std::vector<PointBinding> some = bindToFaces(base, pre, options);
  expectWellFormed(base, pre, some);
  ASSERT_EQ(whole.size(), some.size());
  for (std::size_t k = 0; k < some.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "BASE vertex " << k);
    if (std::find(members.begin(), members.end(), static_cast<std::int32_t>(k)) == members.end()) {
      EXPECT_EQ(BindStatus::Unbound, some[k].status);
      continue;
    }
    ASSERT_NE(BindStatus::Unbound, whole[k].status);
    EXPECT_EQ(whole[k].status, some[k].status);
    EXPECT_EQ((std::vector<std::int32_t>{whole[k].a, whole[k].b, whole[k].c}),
              (std::vector<std::int32_t>{some[k].a, some[k].b, some[k].c}));
    EXPECT_EQ((std::vector<float>{whole[k].wa, whole[k].wb, whole[k].wc}),
              (std::vector<float>{some[k].wa, some[k].wb, some[k].wc}));
  }
}

}  // namespace
}  // namespace quil::bind::test
