// What names give a selection list: nodes, shapes by path or transform, plugs,
// and vertices of a shape; names that match nothing add nothing.
#include <gtest/gtest.h>
#include <maya/MDagPath.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>
#include <maya/MSelectionList.h>
#include <maya/MString.h>

#include <string>
#include <vector>

#include "tests/support/meshes.h"
#include "tests/host/probeFixture.h"

namespace {

struct NameCase {
  const char* name;
  const char* match;
  const char* path;           // the item's DAG path, empty for an item outside the DAG
  const char* plug;           // the item's plug, empty for none
  std::vector<int> vertices;  // the item's component, empty for none
  // A complete component is checked by its count instead of by a vertex list, so such a case
  // leaves `vertices` empty.
  int complete = -1;          // the count of a complete component, -1 for none
};

// Lets gtest print a case by its name instead of dumping the bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase kNames[] = {
    {"Node", "probeDeformer1", "", "", {}},
    {"Plug", "probeDeformer1.ratio", "", "probeDeformer1.ratio", {}},
    {"PlugByShortName", "probeDeformer1.ra", "", "probeDeformer1.ratio", {}},
    {"ArrayElement", "probeDeformer1.list[3]", "", "probeDeformer1.list[3]", {}},
    {"ChildOfAnElement", "probeDeformer1.input[2].inputGeometry", "", "probeDeformer1.input[2].inputGeometry", {}},
    {"ShapeByName", "gridShape", "|grid|gridShape", "", {}},
    {"ShapeByTransform", "grid", "|grid|gridShape", "", {}},
    {"ShapeByPath", "|grid|gridShape", "|grid|gridShape", "", {}},
    {"OneVertex", "grid.vtx[2]", "|grid|gridShape", "", {2}},
    {"VertexRange", "gridShape.vtx[1:3]", "|grid|gridShape", "", {1, 2, 3}},
    {"EveryVertex", "|grid|gridShape.vtx[*]", "|grid|gridShape", "", {}, 4},
};

class SelectionNameTest : public ProbeTest, public testing::WithParamInterface<NameCase> {
 protected:
  void SetUp() override {
    // The base runs first because it registers the probe type and creates the node that the plug
    // names refer to. The mesh then adds the transform "grid" with the shape "gridShape" below it.
    ProbeTest::SetUp();
    ASSERT_FALSE(session.createMeshShape("grid", testmesh::grid(1, 1), error).isNull()) << error;
  }
};

TEST_P(SelectionNameTest, AddsTheItemNamed) {
  const NameCase& c = GetParam();
  MSelectionList list;
  ASSERT_TRUE(list.add(c.match));
  ASSERT_EQ(1u, list.length());
  MDagPath path;
  MObject component;
  // An empty expected path means that the call itself must fail. The path object is then still as
  // constructed, and its full name must be empty too. The plug below is checked in the same way.
  EXPECT_EQ(*c.path != '\0', static_cast<bool>(list.getDagPath(0, path, component)));
  EXPECT_EQ(MString(c.path), path.fullPathName());
  MPlug plug;
  EXPECT_EQ(*c.plug != '\0', static_cast<bool>(list.getPlug(0, plug)));
  EXPECT_EQ(MString(c.plug), plug.name());
  // Cases that name no vertices come here with a component that holds none. They then expect an
  // empty element list and a component that is not complete.
  MFnSingleIndexedComponent vertices(component);
  MIntArray elements;
  vertices.getElements(elements);
  EXPECT_EQ(c.complete >= 0, vertices.isComplete());
  // "vtx[*]" is expected as a complete component of 4 elements, the vertices of a one by one grid.
  // The other cases compare the listed indices.
  if (c.complete < 0) {
    EXPECT_EQ(c.vertices, quilhost::HostAccess::storage(elements));
  } else {
    EXPECT_EQ(c.complete, vertices.elementCount());
  }
}

INSTANTIATE_TEST_SUITE_P(Names, SelectionNameTest, testing::ValuesIn(kNames), CaseName());

class SelectionNoMatchTest : public ProbeTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    ASSERT_FALSE(session.createMeshShape("grid", testmesh::grid(1, 1), error).isNull()) << error;
  }
};

TEST_P(SelectionNoMatchTest, AddsNothing) {
  MSelectionList list;
  // A refused name must both report failure and leave the list as it was, hence the length check
  // that follows.
  EXPECT_FALSE(list.add(GetParam()));
  EXPECT_EQ(0u, list.length());
}

// The names cover an unknown node, an unknown attribute, an array without an index and an index on
// a plain attribute. The vertex names fail in other ways: the grid's vertices are 0 to 3, so 4 is
// one past the end, 3:1 runs backwards, x is no number, and the probe node has no vertices.
INSTANTIATE_TEST_SUITE_P(Names, SelectionNoMatchTest,
                         testing::Values("nobody", "probeDeformer1.nothing", "probeDeformer1.list",
                                         "probeDeformer1.ratio[0]", "probeDeformer1.input.inputGeometry", "grid.vtx[4]",
                                         "grid.vtx[3:1]", "grid.vtx[x]", "probeDeformer1.vtx[0]"));

}  // namespace
