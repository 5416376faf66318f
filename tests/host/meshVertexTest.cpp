// A mesh as a node reads it: UV sets and, per vertex, the UV indices of its
// face-vertices in ascending face order, unmapped corners left out.
#include <gtest/gtest.h>
#include <maya/MFloatArray.h>
#include <maya/MFnMesh.h>
#include <maya/MItMeshVertex.h>
#include <maya/MStringArray.h>
#include <quilhost/hostAccess.h>

#include <ostream>
#include <vector>

#include "tests/host/probeFixture.h"

namespace {

// Vertex 1 is in all three faces, vertex 2 only at an unmapped corner, vertex 5 in none.
quil::Mesh threeFaces() {
  quil::Mesh m;
  // Positions are a flat x, y, z list. Vertex i lies at x = i, which gives six vertices.
  for (int i = 0; i < 6; ++i) m.positions.insert(m.positions.end(), {static_cast<double>(i), 0.0, 1.0});
  m.faceCounts = {3, 3, 3};
  // Corners are numbered across all faces, three to a face, and faceUvs runs parallel to this
  // list. Vertex 1 is at corners 0, 4 and 7, whose UV indices are 5, 1 and 3. Vertex 3 is at
  // corners 2, 5 and 6, of which corner 5 is unmapped, leaving 6 and 2.
  m.faceVertices = {1, 2, 3, 0, 1, 3, 3, 1, 4};
  m.faceUvs = {5, -1, 6, 0, 1, -1, 2, 3, 4};
  // The u and v values do not overlap, so a mix-up of the two lists would show in a comparison.
  m.u = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
  m.v = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f};
  m.uvSetName = "firstSet";
  return m;
}

// threeFaces with a second set: other UVs, other indices, vertex 1 unmapped in it.
quil::Mesh twoSets() {
  quil::Mesh m = threeFaces();
  // Vertex 1 has -1 at all its corners 0, 4 and 7. Vertex 3 gets 1, 0, 2 from corners 2, 5 and 6,
  // an order that sorting would spoil. Three UVs against the first set's seven also make the sets
  // differ in size.
  m.moreUvSets.push_back({"secondSet", {0.9f, 0.8f, 0.7f}, {0.3f, 0.2f, 0.1f}, {-1, 0, 1, 2, -1, 0, 2, -1, 0}});
  return m;
}

class MeshVertexTest : public ProbeTest {
 protected:
  // Puts the mesh on the probe's input and reads it back through the data block, the way a node
  // gets it. The check is an EXPECT because gtest's ASSERT macros can only be used in functions
  // returning void.
  MObject connect(const quil::Mesh& mesh) {
    EXPECT_TRUE(session.connectMesh(node, "probeMesh", mesh, error)) << error;
    return block().inputValue(ProbeDeformer::probeMesh).asMesh();
  }
};

TEST_F(MeshVertexTest, UvIndicesFollowFaceOrderWithoutUnmappedCorners) {
  MObject mesh = connect(threeFaces());
  const std::vector<std::vector<int>> expected = {{0}, {5, 1, 3}, {}, {6, 2}, {4}, {}};
  const MString set("firstSet");
  MItMeshVertex vertex(mesh);
  EXPECT_EQ(6, vertex.count());
  MIntArray uvIndices;
  int visited = 0;
  // The same array serves all vertices. Vertices 2 and 5 expect an empty list, so each call has to
  // replace what the previous vertex left.
  for (; !vertex.isDone(); vertex.next()) {
    ASSERT_EQ(visited, vertex.index());
    ASSERT_TRUE(vertex.getUVIndices(uvIndices, &set));
    EXPECT_EQ(expected[static_cast<size_t>(visited)], std::vector<int>(quilhost::HostAccess::storage(uvIndices)))
        << "vertex " << visited;
    ++visited;
  }
  EXPECT_EQ(6, visited);
}

TEST_F(MeshVertexTest, WithoutASetNameTheFirstSetServes) {
  MObject mesh = connect(threeFaces());
  MItMeshVertex vertex(mesh);
  // One step leads to vertex 1, the one with three mapped corners.
  vertex.next();
  MIntArray uvIndices;
  ASSERT_TRUE(vertex.getUVIndices(uvIndices));
  EXPECT_EQ((std::vector<int>{5, 1, 3}), std::vector<int>(quilhost::HostAccess::storage(uvIndices)));
}

TEST_F(MeshVertexTest, UnknownSetIsRefused) {
  MObject mesh = connect(threeFaces());
  MItMeshVertex vertex(mesh);
  MIntArray uvIndices;
  // The leftover 9 shows that a refused call still empties the caller's array.
  uvIndices.append(9);
  const MString other("map1");
  EXPECT_EQ(MStatus::kInvalidParameter, vertex.getUVIndices(uvIndices, &other).statusCode());
  EXPECT_EQ(0u, uvIndices.length());
}

TEST_F(MeshVertexTest, MeshWithoutUvsHasNoSet) {
  quil::Mesh bare = threeFaces();
  // Only the face indices are cleared; the u and v lists and the set name stay. The mesh must
  // still count as having no UV set, so it is faceUvs that decides.
  bare.faceUvs.clear();
  MObject mesh = connect(bare);
  MFnMesh fn(mesh);
  MStringArray names;
  // A leftover name shows that the call replaces the array's content, even when there is nothing
  // to put in.
  names.append("stale");
  ASSERT_TRUE(fn.getUVSetNames(names));
  EXPECT_EQ(0u, names.length());
  EXPECT_EQ(0, fn.numUVSets());
  MItMeshVertex vertex(mesh);
  MIntArray uvIndices;
  EXPECT_FALSE(vertex.getUVIndices(uvIndices));
}

TEST_F(MeshVertexTest, MeshGivesItsSetNamesAndUvs) {
  const quil::Mesh desc = threeFaces();
  MFnMesh fn(connect(desc));
  MStringArray names;
  ASSERT_TRUE(fn.getUVSetNames(names));
  ASSERT_EQ(1u, names.length());
  EXPECT_EQ(MString("firstSet"), names[0]);
  MFloatArray u, v;
  ASSERT_TRUE(fn.getUVs(u, v, &names[0]));
  EXPECT_EQ(desc.u, quilhost::HostAccess::storage(u));
  EXPECT_EQ(desc.v, quilhost::HostAccess::storage(v));
  EXPECT_EQ(7, fn.numUVs());
  // Face-vertices count corners, mapped or not: three triangles give 9, although only seven of
  // them have a UV.
  EXPECT_EQ(9, fn.numFaceVertices());
}

TEST_F(MeshVertexTest, EverySetIsServedByItsName) {
  const quil::Mesh desc = twoSets();
  MObject mesh = connect(desc);
  MFnMesh fn(mesh);
  MStringArray names;
  ASSERT_TRUE(fn.getUVSetNames(names));
  ASSERT_EQ(2u, names.length());
  EXPECT_EQ(MString("firstSet"), names[0]);
  EXPECT_EQ(MString("secondSet"), names[1]);
  EXPECT_EQ(2, fn.numUVSets());
  EXPECT_EQ(7, fn.numUVs());  // the first set is the default
  MFloatArray u, v;
  ASSERT_TRUE(fn.getUVs(u, v, &names[1]));
  EXPECT_EQ(desc.moreUvSets[0].u, quilhost::HostAccess::storage(u));
  EXPECT_EQ(desc.moreUvSets[0].v, quilhost::HostAccess::storage(v));
  // The arrays still hold the second set's three values here, so this also checks that they are
  // overwritten and not appended to.
  ASSERT_TRUE(fn.getUVs(u, v));
  EXPECT_EQ(desc.u, quilhost::HostAccess::storage(u));
  const std::vector<std::vector<int>> first = {{0}, {5, 1, 3}, {}, {6, 2}, {4}, {}};
  const std::vector<std::vector<int>> second = {{2}, {}, {0}, {1, 0, 2}, {0}, {}};
  MItMeshVertex vertex(mesh);
  MIntArray uvIndices;
  // Named and default lookups alternate on one iterator, so a lookup in the second set must not
  // change which set the next unnamed one reads.
  for (size_t k = 0; !vertex.isDone(); vertex.next(), ++k) {
    ASSERT_TRUE(vertex.getUVIndices(uvIndices, &names[1]));
    EXPECT_EQ(second[k], std::vector<int>(quilhost::HostAccess::storage(uvIndices))) << "vertex " << k;
    ASSERT_TRUE(vertex.getUVIndices(uvIndices));
    EXPECT_EQ(first[k], std::vector<int>(quilhost::HostAccess::storage(uvIndices))) << "vertex " << k;
  }
}

TEST_F(MeshVertexTest, MalformedMeshIsRefusedOnConnect) {
  quil::Mesh bad = threeFaces();
  // The mesh has vertices 0 to 5, so 6 is one past the end.
  bad.faceVertices[0] = 6;
  EXPECT_FALSE(session.connectMesh(node, "probeMesh", bad, error));
  EXPECT_FALSE(error.empty());
  bad = threeFaces();
  // The seven UVs have indices 0 to 6, so 7 is one past the end. Starting from a fresh copy keeps
  // this the only fault in the mesh.
  bad.faceUvs[0] = 7;
  EXPECT_FALSE(session.connectMesh(node, "probeMesh", bad, error));
  EXPECT_FALSE(session.isConnected(node, "probeMesh"));
}

// One way to spoil the two-set mesh, with the exact message expected. The damage is a plain
// function pointer, so a case's lambda must not capture anything.
struct BadSetCase {
  const char* name;
  void (*damage)(quil::Mesh&);
  const char* error;
};

// Names the case in test listings and failures.
void PrintTo(const BadSetCase& c, std::ostream* os) { *os << c.name; }

class BadUvSetTest : public ProbeCaseTest<BadSetCase> {};

// Each case damages its own copy of a mesh that connects without error otherwise, so the refusal
// can only come from that one change. The message is compared whole, which tells apart cases that
// fail for different reasons.
TEST_P(BadUvSetTest, MeshIsRefusedOnConnect) {
  quil::Mesh bad = twoSets();
  GetParam().damage(bad);
  EXPECT_FALSE(session.connectMesh(node, "probeMesh", bad, error));
  EXPECT_EQ(GetParam().error, error);
  EXPECT_FALSE(session.isConnected(node, "probeMesh"));
}

// The second set has nine corner indices and three UVs. Dropping one index leaves eight for nine
// corners, and UV index 3 is one past the list's last, 2. The last case empties the first set's
// indices while the second set stays.
INSTANTIATE_TEST_SUITE_P(
    MeshVertexTest, BadUvSetTest,
    testing::Values(BadSetCase{"SecondSetShort", [](quil::Mesh& m) { m.moreUvSets[0].faceUvs.pop_back(); },
                               "UV lists do not match the faces"},
                    BadSetCase{"SecondSetUvPastItsList", [](quil::Mesh& m) { m.moreUvSets[0].faceUvs[1] = 3; },
                               "face-vertex UV index out of range"},
                    BadSetCase{"SecondSetWithoutV", [](quil::Mesh& m) { m.moreUvSets[0].v.clear(); },
                               "UV lists do not match the faces"},
                    BadSetCase{"NameTaken", [](quil::Mesh& m) { m.moreUvSets[0].name = "firstSet"; },
                               "UV set firstSet given twice"},
                    BadSetCase{"NoFirstSet", [](quil::Mesh& m) { m.faceUvs.clear(); },
                               "further UV sets without a first"}),
    CaseName());

// The expected counts hold one entry per face, its number of mapped corners. The ids hold the UV
// indices of all faces end to end, so the counts must add up to the length of ids.
struct AssignedCase {
  const char* name;
  std::vector<int> faceUvs;
  std::vector<int> counts, ids;
};

void PrintTo(const AssignedCase& c, std::ostream* os) { *os << c.name; }

// Takes connect from the mesh fixture and adds the case parameter to it.
class AssignedUvsTest : public MeshVertexTest, public testing::WithParamInterface<AssignedCase> {};

TEST_P(AssignedUvsTest, GivesEachFacesMappedCornersInOrder) {
  quil::Mesh mesh = threeFaces();
  mesh.faceUvs = GetParam().faceUvs;
  MFnMesh fn(connect(mesh));
  MIntArray counts, ids;
  // A leftover id shows that the call replaces the array and does not append to it.
  ids.append(99);
  ASSERT_TRUE(fn.getAssignedUVs(counts, ids));
  EXPECT_EQ(GetParam().counts, quilhost::HostAccess::storage(counts));
  EXPECT_EQ(GetParam().ids, quilhost::HostAccess::storage(ids));
}

// In the first case the faces 5, -1, 6 and 0, 1, -1 and 2, 3, 4 give counts 2, 2, 3 and seven ids.
// In the second case no corner is dropped, so the ids equal faceUvs, with the repeated 0 and 2
// kept.
INSTANTIATE_TEST_SUITE_P(
    Corners, AssignedUvsTest,
    testing::Values(AssignedCase{"SomeUnmapped", threeFaces().faceUvs, {2, 2, 3}, {5, 6, 0, 1, 2, 3, 4}},
                    AssignedCase{
                        "EveryCornerMapped", {5, 0, 6, 0, 1, 2, 2, 3, 4}, {3, 3, 3}, {5, 0, 6, 0, 1, 2, 2, 3, 4}}),
    CaseName());

}  // namespace
