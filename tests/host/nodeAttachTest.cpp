// The host attaches a node to its object only once the node's creator has
// returned: the constructor does not see the node, postConstructor does.
#include <gtest/gtest.h>
#include <maya/MObject.h>
#include <maya/MString.h>

#include "tests/host/probeFixture.h"

namespace {

TEST_F(ProbeTest, ConstructorSeesNoNodeYet) {
  EXPECT_TRUE(ProbeDeformer::inConstructor.objectIsNull);
  EXPECT_EQ("", ProbeDeformer::inConstructor.name);
}

TEST_F(ProbeTest, PostConstructorAndLaterCallsSeeTheNode) {
  EXPECT_FALSE(ProbeDeformer::inPostConstructor.objectIsNull);
  MPxNode* user = session.userNode(node);
  ASSERT_NE(nullptr, user);
  EXPECT_EQ(node, user->thisMObject());
  EXPECT_EQ(std::string(user->name().asChar()), ProbeDeformer::inPostConstructor.name);
  EXPECT_NE("", ProbeDeformer::inPostConstructor.name);
}

}  // namespace
