// quilMorphBind's files: a binding exported by a bind or from what a node holds, imported into another
// node; the report and its picture; files refused; a scene saved after the command.
#include <gtest/gtest.h>
#include <maya/MString.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "tests/plugin/bindCommandFixture.h"
#include "binding/bindingFile.h"
#include "binding/bindingKey.h"
#include "common/mesh.h"

namespace {

// Sends bindings through files and back: quilMorphBind exports from one node, and the file is
// imported into another node or decoded, altered and encoded again by the test. An altered file
// differs from a good one in one respect, such as a flipped bit or another key, so a refusal
// points to the check that caught it. SetUp makes quilMorph1, and the first makeNode call in a
// test makes quilMorph2, which is how the command lines name the nodes. The stored arrays, the
// evaluated points and the error lines show whether a file was taken.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST_F(BindCommandTest, ABindingImportedIntoASecondNodeGivesTheSameOutBitForBit) {
  ASSERT_TRUE(run("quilMorphBind -method surface -export \"" + file("a.qmb") + "\" quilMorph1"))
      << testing::PrintToString(errors());
  // Evaluated after the bind, so these points are blended from the exported binding and not from
  // one the node searched for itself.
  const std::vector<double> first = evaluated(node);
  MObject second = makeNode("other", testmesh::grid(4, 4, 0.05f, 0.05f, 0.95f, 0.95f));
  ASSERT_TRUE(run("quilMorphBind -import \"" + file("a.qmb") + "\" quilMorph2")) << testing::PrintToString(errors());
  EXPECT_EQ(arrays(node), arrays(second));
  EXPECT_EQ(first, evaluated(second));
}

TEST_F(BindCommandTest, AnExportRecordsTheBindsMethodLimitAndTheHostKeyKind) {
  ASSERT_TRUE(run("quilMorphBind -method faces -maxDistance 2.5 -export \"" + file("b.qmb") + "\" quilMorph1"));
  quil::io::StoredBinding b;
  ASSERT_TRUE(quil::io::decodeBinding(readText(file("b.qmb")), b, error)) << error;
  EXPECT_EQ(quil::io::kHostKeyVersion, b.version);
  EXPECT_EQ(quil::io::BindingMethod::Faces, b.method);
  EXPECT_EQ(std::optional<double>(2.5), b.maxDistance);
  // A grid of 4 x 4 faces has 5 x 5 = 25 vertices, and PRE with 3 x 3 faces has 4 x 4 = 16.
  EXPECT_EQ(25u, b.baseCount());
  EXPECT_EQ(16u, b.targetCount);
}

TEST_F(BindCommandTest, ExportAloneWritesWhatTheNodeHoldsAndChangesNothing) {
  // The arrays are empty until a bind or a first evaluation fills them, so without this step there
  // would be no binding to export.
  evaluated(node);  // the node's own binding
  const auto own = arrays(node);
  ASSERT_TRUE(run("quilMorphBind -export \"" + file("c.qmb") + "\" quilMorph1")) << testing::PrintToString(errors());
  EXPECT_EQ(0u, session.undoableCount());
  EXPECT_EQ(own, arrays(node));
  quil::io::StoredBinding b;
  ASSERT_TRUE(quil::io::decodeBinding(readText(file("c.qmb")), b, error)) << error;
  // The arrays do not tell which flags made them, so a binding taken from the node is recorded as
  // the node's own method and without a limit.
  EXPECT_EQ(quil::io::BindingMethod::Node, b.method);
  EXPECT_FALSE(b.maxDistance.has_value());
  MObject second = makeNode("other", testmesh::grid(4, 4, 0.05f, 0.05f, 0.95f, 0.95f));
  ASSERT_TRUE(run("quilMorphBind -im \"" + file("c.qmb") + "\" quilMorph2")) << testing::PrintToString(errors());
  EXPECT_EQ(own, arrays(second));
}

TEST_F(BindCommandTest, TheReportAndItsPictureAreWritten) {
  ASSERT_TRUE(run("quilMorphBind -m faces -r \"" + file("r.csv") + "\" -ri \"" + file("r.png") + "\" quilMorph1"));
  const std::string csv = readText(file("r.csv"));
  // rfind with position 0 can match only at the start, so a result of 0 means the file begins with
  // this header.
  EXPECT_EQ(0u, csv.rfind("index,status,uv_gap,distance,surface_shift\n", 0)) << csv.substr(0, 80);
  // One header line and one row for each of the 25 BASE vertices, each ended by a newline.
  EXPECT_EQ(26, std::count(csv.begin(), csv.end(), '\n'));
  // P is no hex digit, so the escape ends after 89 and the literal is the four bytes that open a
  // PNG file.
  EXPECT_EQ("\x89PNG", readText(file("r.png")).substr(0, 4));
}

struct BadFile {
  // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // What the file holds; empty: no file at all.
  std::string (*bytes)(const std::string& good);
  const char* error;  // the end of the error line
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

const BadFile kBadFiles[] = {
    {"Missing", [](const std::string&) { return std::string(); }, "No such file or directory"},
    {"Damaged",
     [](const std::string& good) {
       std::string b = good;
       // Flipping one bit in the middle keeps the length and the opening bytes, so the file still
       // looks like a binding and only the checksum gives it away.
       b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 1);
       return b;
     },
     "binding file damaged (checksum mismatch)"},
    {"NotABindingFile", [](const std::string&) { return std::string("v 0 0 0\n"); },
     "not a binding file (it does not begin with QUILBIND)"},
};

class BindImportRefusalTest : public BindCommandTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BindImportRefusalTest, ABadFileChangesNothing) {
  ASSERT_TRUE(run("quilMorphBind -method faces -export \"" + file("good.qmb") + "\" quilMorph1"));
  const std::string path = file(std::string("bad_") + GetParam().name);
  // The temporary folder can outlive a run; a file left there would give the Missing case
  // something to open.
  std::remove(path.c_str());
  if (const std::string b = GetParam().bytes(readText(file("good.qmb"))); !b.empty()) writeText(path, b);
  // Empties the arrays, so an import that wrote any part of the good binding before failing would
  // show up in the comparison below.
  ASSERT_TRUE(run("quilMorphBind -method node quilMorph1"));
  const auto before = arrays(node);
  transcript.clear();
  EXPECT_FALSE(run("quilMorphBind -import \"" + path + "\" quilMorph1"));
  // Stops the test here when there is no line, since the next statement reads the first one.
  ASSERT_EQ(1u, errors().size());
  const std::string line = errors()[0];
  // Tests that the line ends with the text: in a line of 60 characters, the 25 of "No such file or
  // directory" must start at 35. What stands before it, such as the path, is left open.
  EXPECT_EQ(line.size() - std::string(GetParam().error).size(), line.rfind(GetParam().error)) << line;
  EXPECT_EQ(before, arrays(node));
  // The two binds made above; the refused import adds no undo step.
  EXPECT_EQ(2u, session.undoableCount());
}

INSTANTIATE_TEST_SUITE_P(Files, BindImportRefusalTest, testing::ValuesIn(kBadFiles),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BindCommandTest, ABindingMadeForOtherMeshesIsRefused) {
  // Keyed for UVs from 0.05 to 0.95, while the second node's run from 0.1 to 0.9. Vertex and face
  // counts agree, so comparing counts alone would let the file through.
  ASSERT_TRUE(run("quilMorphBind -method faces -export \"" + file("mine.qmb") + "\" quilMorph1"));
  // The same counts, other UVs.
  makeNode("other", testmesh::grid(4, 4, 0.1f, 0.1f, 0.9f, 0.9f));
  transcript.clear();
  EXPECT_FALSE(run("quilMorphBind -import \"" + file("mine.qmb") + "\" quilMorph2"));
  EXPECT_EQ((std::vector<std::string>{"quilMorphBind: " + file("mine.qmb") +
                                      ": binding made for other meshes (their UV layout or faces differ from "
                                      "quilMorph2's input geometry and quilMorph2.preMesh, or quilMorph2.preMesh's "
                                      "positions do)"}),
            errors());
}

// The mesh as an OBJ file holding these lists reads: a corner without a UV has -1.
quil::Mesh asRead(quil::Mesh m) {
  // One entry for each face corner, as faceVertices has. A mesh that already has UV indices passes
  // unchanged.
  if (m.faceUvs.empty()) m.faceUvs.assign(m.faceVertices.size(), -1);
  return m;
}

TEST_F(BindCommandTest, AnOlderFaceBindingIsCheckedByTheKeyItWasMadeWith) {
  quil::Mesh base = testmesh::grid(4, 4, 0.05f, 0.05f, 0.95f, 0.95f);
  // All three lists go together, since indices left in faceUvs would point into empty u and v
  // lists.
  base.u.clear(), base.v.clear(), base.faceUvs.clear();
  makeNode("bare", base);
  ASSERT_TRUE(run("quilMorphBind -method faces -export \"" + file("v5.qmb") + "\" quilMorph2"));
  quil::io::StoredBinding b;
  ASSERT_TRUE(quil::io::decodeBinding(readText(file("v5.qmb")), b, error)) << error;
  // The same binding as a version 4 file of the tool's, keyed by UV index.
  b.version = quil::io::kBindingVersion;
  // The key covers both meshes, so the second has to be the same grid that makeNode uses for PRE
  // by default.
  b.meshKey = faceBindingKey(asRead(base), asRead(testmesh::grid(3, 3)));
  writeText(file("v4.qmb"), quil::io::encodeBinding(b));
  EXPECT_TRUE(run("quilMorphBind -import \"" + file("v4.qmb") + "\" quilMorph2")) << testing::PrintToString(errors());
  // encodeBinding writes the whole file anew, so it is well formed again and the key is the only
  // thing left to refuse it for.
  b.meshKey ^= 1;
  writeText(file("v4.qmb"), quil::io::encodeBinding(b));
  EXPECT_FALSE(run("quilMorphBind -import \"" + file("v4.qmb") + "\" quilMorph2"));
}

// A file keyed for the node's meshes, as whole copies of them key it, is taken; one keyed otherwise is not.
struct KeyedMeshes {
  const char* name;
  quil::io::BindingMethod method;
  // The meshes the node is given and, passed through asRead, the ones the file's key is computed
  // from.
  quil::Mesh base, pre;
};

void PrintTo(const KeyedMeshes& c, std::ostream* os) { *os << c.name; }

// A grid whose first face has no UV at any corner.
quil::Mesh firstFaceWithoutUvs(quil::Mesh m) {
  // Corners are listed face after face, so the first faceCounts[0] entries belong to face 0. The u
  // and v lists stay, which makes this a mesh with UVs on some faces only, unlike withoutUvs.
  for (int c = 0; c < m.faceCounts[0]; ++c) m.faceUvs[static_cast<size_t>(c)] = -1;
  return m;
}

quil::Mesh withoutUvs(quil::Mesh m) {
  m.u.clear(), m.v.clear(), m.faceUvs.clear();
  return m;
}

// Defined ahead of the table below, which copies them: namespace variables in one source file that
// need running code are initialized in the order they are written.
const quil::Mesh kBase = testmesh::grid(4, 4, 0.05f, 0.05f, 0.95f, 0.95f), kPre = testmesh::grid(3, 3);

const KeyedMeshes kKeyedMeshes[] = {
    {"Surface", quil::io::BindingMethod::Surface, kBase, testmesh::moved(kPre, 0.0, 0.0, 0.25)},
    {"Faces", quil::io::BindingMethod::Faces, testmesh::moved(kBase, 0.0, 0.0, 0.5), kPre},
    {"Node", quil::io::BindingMethod::Node, kBase, kPre},
    {"BaseWithoutUvs", quil::io::BindingMethod::Surface, withoutUvs(kBase), kPre},
    {"PreFaceWithoutUvs", quil::io::BindingMethod::Surface, kBase, firstFaceWithoutUvs(kPre)},
};

class BindKeyTest : public BindCommandTest, public testing::WithParamInterface<KeyedMeshes> {};

TEST_P(BindKeyTest, AFileKeyedForTheMeshesTheNodeHoldsIsTaken) {
  const KeyedMeshes& c = GetParam();
  makeNode("keyed", c.base, c.pre);
  quil::io::StoredBinding b;
  b.version = quil::io::kHostKeyVersion;
  b.method = c.method;
  b.targetCount = static_cast<uint32_t>(c.pre.vertexCount());
  // The points keep their default values, one for each BASE vertex. The counts have to fit the
  // node, while the binding itself plays no part in this test.
  b.points.resize(c.base.vertexCount());
  b.meshKey = hostBindingKey(c.method, asRead(c.base), asRead(c.pre));
  // A name of this process's own: each API level runs these cases beside the others.
  const std::string path = file("keyed" + std::to_string(::getpid()) + ".qmb");
  writeText(path, quil::io::encodeBinding(b));
  EXPECT_TRUE(run("quilMorphBind -import \"" + path + "\" quilMorph2")) << testing::PrintToString(errors());
  // Everything but the lowest bit of the key stays as in the file just accepted, so the refusal
  // can come only from the key.
  b.meshKey ^= 1;
  writeText(path, quil::io::encodeBinding(b));
  EXPECT_FALSE(run("quilMorphBind -import \"" + path + "\" quilMorph2"));
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Meshes, BindKeyTest, testing::ValuesIn(kKeyedMeshes),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BindCommandTest, ASceneSavedAfterTheCommandLoadsAndEvaluatesWithoutASearch) {
  ASSERT_TRUE(run("quilMorphBind -method surface quilMorph1"));
  const std::vector<double> out = evaluated(node);
  const auto stored = arrays(node);
  ASSERT_TRUE(session.saveScene(file("scene.qms"), error)) << error;
  std::vector<MObject> loaded;
  ASSERT_TRUE(session.loadScene(file("scene.qms"), loaded, error)) << error;
  MObject again;
  for (const MObject& n : loaded) {
    // The loaded objects may include some without a user node, which are passed over before their
    // arrays are read. The node is recognized by its stored arrays, not by name.
    if (session.userNode(n) && arrays(n) == stored) again = n;
  }
  ASSERT_FALSE(again.isNull());
  // The meshes are attached again by hand, with the same shapes SetUp used. Other values here
  // would change the output compared below.
  ASSERT_TRUE(session.connectMesh(again, "preMesh", testmesh::grid(3, 3), error)) << error;
  ASSERT_TRUE(session.connectMesh(again, "inMesh", testmesh::moved(testmesh::grid(3, 3), 0, 0, 1), error)) << error;
  ASSERT_TRUE(session.setInputGeometry(again, 0, testmesh::grid(4, 4, 0.05f, 0.05f, 0.95f, 0.95f), error)) << error;
  transcript.clear();
  EXPECT_EQ(out, evaluated(again));
  EXPECT_EQ(kLoadingLines, infos());
  // A search would have written the arrays anew; together with the loading lines this shows that
  // the saved binding was used.
  EXPECT_EQ(stored, arrays(again));
}

}  // namespace
