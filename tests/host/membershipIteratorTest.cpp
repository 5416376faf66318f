// The deformer's set as the host keeps it: the geometry iterator visits the
// members only, in ascending order, with their geometry indices; changes of
// the set reach the node's setModifiedCallback.
#include <gtest/gtest.h>
#include <maya/MItGeometry.h>
#include <maya/MPoint.h>

#include <vector>

#include "tests/support/meshes.h"
#include "tests/host/probeFixture.h"

namespace {

// The count starts at -1, which no iterator reports, so a deform that never ran can be told from
// an empty set, whose count is 0.
struct Visit {
  std::vector<int> indices;
  std::vector<double> x;
  int count = -1;
};

/// Runs deform once, recording what the iterator showed, and moves each visited point up by 1.
Visit visitOnce(quilhost::Session& session, const MObject& node) {
  Visit visit;
  // The hook captures the local visit by reference and sits in a static field, so it must not
  // outlive this function. It is cleared after the evaluation for that reason.
  ProbeDeformer::onDeform = [&](ProbeDeformer&, MDataBlock&, MItGeometry& iter, unsigned int) {
    visit.count = iter.count();
    // The iterator's count is read before the walk, so the tests can compare it with the number of
    // indices actually visited.
    for (iter.reset(); !iter.isDone(); iter.next()) {
      visit.indices.push_back(iter.index());
      MPoint p = iter.position();
      visit.x.push_back(p.x);
      // Only z changes, after x has been recorded. The output therefore shows by its z values
      // which points were written, while x still identifies the vertex.
      p.z += 1.0;
      iter.setPosition(p);
    }
    return MStatus(MStatus::kSuccess);
  };
  session.evaluate(node, 0);
  ProbeDeformer::onDeform = nullptr;
  return visit;
}

class MembershipIteratorTest : public ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    // The record is static and shared by all probe nodes, so whatever the base SetUp left in it is
    // dropped before a test counts its own changes.
    ProbeDeformer::setChanges.clear();
    // 3 x 2 vertices, vertex k at x = k mod 3.
    ASSERT_TRUE(session.setInputGeometry(node, 0, testmesh::grid(2, 1, 0.0f, 0.0f, 2.0f, 1.0f), error)) << error;
  }
};

TEST_F(MembershipIteratorTest, EveryPointWithoutAMembership) {
  const Visit visit = visitOnce(session, node);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), visit.indices);
  EXPECT_EQ(6, visit.count);
}

TEST_F(MembershipIteratorTest, MembersOnlyInAscendingOrderWithTheirGeometryIndices) {
  // The members are given out of order on purpose: 5, 0, 2 must come back as 0, 2, 5, from the
  // iterator and from the stored membership alike.
  ASSERT_TRUE(session.setMembership(node, 0, {5, 0, 2}, error)) << error;
  const Visit visit = visitOnce(session, node);
  EXPECT_EQ((std::vector<int>{0, 2, 5}), visit.indices);
  // With three vertices to a row, the members 0, 2 and 5 lie at x = 0, 2 and 5 mod 3 = 2.
  EXPECT_EQ((std::vector<double>{0.0, 2.0, 2.0}), visit.x);
  EXPECT_EQ(3, visit.count);
  // Only the members moved.
  const std::vector<double> out = session.outputPoints(node, 0);
  std::vector<double> z;
  // The output is a flat x, y, z list, so the z of vertex k is at 3k + 2: entries 2, 5, 8 and so
  // on.
  for (size_t i = 2; i < out.size(); i += 3) z.push_back(out[i]);
  EXPECT_EQ((std::vector<double>{1.0, 0.0, 1.0, 0.0, 0.0, 1.0}), z);
  std::vector<int32_t> members;
  ASSERT_TRUE(session.membership(node, 0, members));
  EXPECT_EQ((std::vector<int32_t>{0, 2, 5}), members);
}

TEST_F(MembershipIteratorTest, EmptySetVisitsNothing) {
  // An empty set is a membership of its own and differs from having none, which visits all six
  // points.
  ASSERT_TRUE(session.setMembership(node, 0, {}, error)) << error;
  const Visit visit = visitOnce(session, node);
  EXPECT_TRUE(visit.indices.empty());
  EXPECT_EQ(0, visit.count);
}

TEST_F(MembershipIteratorTest, ChangesReachTheNodeAsAddedThenRemoved) {
  ASSERT_TRUE(session.setMembership(node, 0, {1, 2, 3}, error)) << error;
  ASSERT_TRUE(session.setMembership(node, 0, {0, 3, 1}, error)) << error;
  ASSERT_TRUE(session.setMembership(node, 0, {0, 1, 3}, error)) << error;  // no change, no call
  ASSERT_TRUE(session.clearMembership(node, 0));
  // The first clear took the membership away, so a second one has nothing to remove and returns
  // false.
  EXPECT_FALSE(session.clearMembership(node, 0));
  using Change = std::pair<std::vector<int>, bool>;
  // Without a membership all six vertices count as members. Setting {1, 2, 3} thus removes 0, 4,
  // 5; going on to {0, 1, 3} adds 0 and then removes 2; clearing brings back 2, 4, 5.
  EXPECT_EQ((std::vector<Change>{{{0, 4, 5}, false}, {{0}, true}, {{2}, false}, {{2, 4, 5}, true}}),
            ProbeDeformer::setChanges);
  std::vector<int32_t> members;
  EXPECT_FALSE(session.membership(node, 0, members));
}

TEST_F(MembershipIteratorTest, RefusedSetChangesNothing) {
  // The six vertices are 0 to 5, so 6 is the first index out of range. The valid 1 beside it is
  // not kept either.
  EXPECT_FALSE(session.setMembership(node, 0, {1, 6}, error));
  EXPECT_NE(std::string::npos, error.find("vertex 6")) << error;
  EXPECT_FALSE(session.setMembership(node, 0, {2, 2}, error));
  EXPECT_FALSE(session.setMembership(node, 0, {-3}, error));
  EXPECT_TRUE(ProbeDeformer::setChanges.empty());
  // A count of 6 shows that none of the refused lists left a partial membership behind.
  EXPECT_EQ(6, visitOnce(session, node).count);
}

TEST_F(MembershipIteratorTest, MembersPastAShrunkGeometryAreNotVisited) {
  ASSERT_TRUE(session.setMembership(node, 0, {1, 3, 4, 5}, error)) << error;
  // 2 x 2 vertices: the members 4 and 5 are gone.
  ASSERT_TRUE(session.setInputGeometry(node, 0, testmesh::grid(1, 1, 0.0f, 0.0f, 2.0f, 1.0f), error)) << error;
  const Visit visit = visitOnce(session, node);
  EXPECT_EQ((std::vector<int>{1, 3}), visit.indices);
  EXPECT_EQ((std::vector<double>{2.0, 2.0}), visit.x);
  EXPECT_EQ(2, visit.count);
  // Vertices 1 and 3, both at x = 2, have z = 1. Vertices 0 and 2 keep z = 0.
  EXPECT_EQ((std::vector<double>{0, 0, 0, 2, 0, 1, 0, 1, 0, 2, 1, 1}), session.outputPoints(node, 0));
}

TEST_F(MembershipIteratorTest, SetChangeDirtiesTheOutput) {
  // Evaluating first leaves the output up to date. Otherwise the dirty flag seen after the set
  // change would prove nothing.
  session.evaluate(node, 0);
  ASSERT_FALSE(session.isDirty(node, "outputGeometry"));
  ASSERT_TRUE(session.setMembership(node, 0, {1}, error)) << error;
  EXPECT_TRUE(session.isDirty(node, "outputGeometry"));
}

}  // namespace
