// What the keys that tie a binding file to its meshes cover, worked out directly and on threads.
#include "binding/bindingKey.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "binding/bindingFile.h"
#include "binding/objMesh.h"
#include "common/checksum.h"
#include "tools/quilmorph/backgroundKey.h"
#include "tests/tools/legacyBindingBytes.h"
#include "tools/quilmorph/backgroundKey.h"

namespace {

using quil::io::BindingMethod;
using quil::io::ObjMesh;
using quil::io::StoredBinding;

// A unit quad as two triangles, one UV per vertex, lifted by z.
ObjMesh quad(double z) {
  ObjMesh m;
  m.positions = {0, 0, z, 1, 0, z, 1, 1, z, 0, 1, z};
  m.u = {0.0f, 1.0f, 1.0f, 0.0f};
  m.v = {0.0f, 0.0f, 1.0f, 1.0f};
  m.faceCounts = {3, 3};
  m.faceVertices = {0, 1, 2, 0, 2, 3};
  m.faceUvs = {0, 1, 2, 0, 2, 3};
  return m;
}

struct Meshes {
  ObjMesh base = quad(0.0), pre = quad(0.0), target = quad(0.5);
};

struct KeyCase {
  const char* name;
  void (*change)(Meshes& m);
  bool nodeKeyChanges;  // meshKey(BASE, TARGET)
  bool faceKeyChanges;  // faceBindingKey(BASE, PRE)
  // surfaceBindingKey(BASE, PRE): what the face key covers, and BASE's positions
  bool surfaceKeyChanges() const { return faceKeyChanges || std::string(name) == "BasePositions"; }
};

// Names the case in test listings.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Two corners of the first face take each other's UV: the same UVs, laid out otherwise.
void swapCornerUvs(ObjMesh& m) { std::swap(m.faceUvs[1], m.faceUvs[2]); }

const KeyCase kKeyCases[] = {
    {"BaseUvs", [](Meshes& m) { m.base.u[1] = 0.5f; }, true, true},
    {"BaseCornerUvs", [](Meshes& m) { swapCornerUvs(m.base); }, true, true},
    {"BaseFaces", [](Meshes& m) { m.base.faceVertices = {0, 1, 3, 1, 2, 3}; }, true, true},
    {"BasePositions", [](Meshes& m) { m.base.positions[0] = 0.25; }, false, false},
    {"TargetCornerUvs", [](Meshes& m) { swapCornerUvs(m.target); }, true, false},
    {"TargetFaces",
     [](Meshes& m) {
       m.target.faceCounts = {4};
       m.target.faceVertices = {0, 1, 2, 3};
       m.target.faceUvs = {0, 1, 2, 3};
     },
     true, false},
    {"TargetPositions", [](Meshes& m) { m.target.positions[2] = 2.0; }, false, false},
    {"PreUvs", [](Meshes& m) { m.pre.v[1] = 0.5f; }, false, true},
    {"PreCornerUvs", [](Meshes& m) { swapCornerUvs(m.pre); }, false, true},
    {"PreFaces", [](Meshes& m) { m.pre.faceVertices = {0, 1, 3, 1, 2, 3}; }, false, true},
    {"PrePositions", [](Meshes& m) { m.pre.positions[2] = 0.1; }, false, true},
};

class BindingKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(BindingKeyTest, CoversWhatTheMethodReads) {
  const Meshes before;
  Meshes after;
  GetParam().change(after);
  EXPECT_EQ(GetParam().nodeKeyChanges, meshKey(before.base, before.target) != meshKey(after.base, after.target));
  EXPECT_EQ(GetParam().faceKeyChanges,
            faceBindingKey(before.base, before.pre) != faceBindingKey(after.base, after.pre));
  EXPECT_EQ(GetParam().surfaceKeyChanges(),
            surfaceBindingKey(before.base, before.pre) != surfaceBindingKey(after.base, after.pre));
}

TEST(BindingKeyTest, SurfaceAndFaceKeysDiffer) {
  const Meshes m;
  EXPECT_NE(faceBindingKey(m.base, m.pre), surfaceBindingKey(m.base, m.pre));
}

INSTANTIATE_TEST_SUITE_P(Changes, BindingKeyTest, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& test) { return std::string(test.param.name); });

TEST(BindingKeyTest, NodeKeysAreTheOnesOlderFilesCarry) {
  const Meshes m;
  EXPECT_EQ(quil::test::olderBindingKey(m.base, m.target, nullptr), meshKey(m.base, m.target));
  EXPECT_EQ(quil::test::olderBindingKey(m.base, m.target, &m.pre),
            olderFaceBindingKey(meshKey(m.base, m.target), m.pre));
}

// A strip of n quads, a UV of its own at each of its 2n + 2 vertices: more UVs than the key hashes at a time.
ObjMesh strip(int n, double z) {
  ObjMesh m;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j < 2; ++j) {
      m.positions.insert(m.positions.end(), {static_cast<double>(i), static_cast<double>(j), z});
      m.u.push_back(static_cast<float>(i) / static_cast<float>(n));
      m.v.push_back(static_cast<float>(j) + 0.001f * static_cast<float>(i));
    }
  }
  for (int i = 0; i < n; ++i) {
    const int a = 2 * i;
    m.faceCounts.push_back(4);
    m.faceVertices.insert(m.faceVertices.end(), {a, a + 2, a + 3, a + 1});
    m.faceUvs.insert(m.faceUvs.end(), {a, a + 2, a + 3, a + 1});
  }
  return m;
}

TEST(BindingKeyTest, LongUvListsKeyAsOlderFilesDid) {
  const ObjMesh base = strip(300, 0.0), target = strip(300, 0.5);
  EXPECT_EQ(quil::test::olderBindingKey(base, target, nullptr), meshKey(base, target));
}

// The host kind of key a byte at a time, as format version 5 first keyed files: FNV-1a from the seed over
// each mesh's vertex count, face counts and face vertex lists (each followed by its length), the (u, v) bits
// at each corner (two NaNs without one) and, where the method covers them, its positions in single precision;
// 8 bytes a value (4 a list's), lowest first; then the method.
uint64_t hostKeyByteByByte(BindingMethod method, const ObjMesh& base, const ObjMesh& pre) {
  uint64_t h = keyParts::kSeed;
  const auto bytes = [&h](uint64_t w, int n) {
    for (int k = 0; k < n; ++k, w >>= 8) {
      const char c = static_cast<char>(w & 0xffu);
      h = quil::common::fnv1a64(std::string_view(&c, 1), h);
    }
  };
  const auto list = [&](const std::vector<int32_t>& values) {
    for (const int32_t x : values) bytes(static_cast<uint32_t>(x), 4);
    bytes(values.size(), 8);
  };
  const auto mesh = [&](const ObjMesh& m, bool positions) {
    bytes(m.vertexCount(), 8);
    list(m.faceCounts);
    list(m.faceVertices);
    for (const int32_t uv : m.faceUvs) {
      const bool has = uv >= 0 && static_cast<size_t>(uv) < m.u.size();
      const float u = has ? m.u[static_cast<size_t>(uv)] : std::nanf("");
      const float v = has ? m.v[static_cast<size_t>(uv)] : std::nanf("");
      bytes(uint64_t{std::bit_cast<uint32_t>(u)} | uint64_t{std::bit_cast<uint32_t>(v)} << 32, 8);
    }
    if (positions) {
      for (const double x : m.positions) bytes(std::bit_cast<uint32_t>(static_cast<float>(x)), 8);
    }
  };
  mesh(base, method == BindingMethod::Surface);
  mesh(pre, method != BindingMethod::Node);
  bytes(static_cast<uint64_t>(method), 8);
  return h == 0 ? 1 : h;
}

// Long lists, hashed a few thousand bytes at a time, and corners without UVs.
TEST(BindingKeyTest, HostKeysAreTheOnesFilesCarry) {
  ObjMesh base = strip(300, 0.0), pre = strip(200, 0.25);
  for (int c = 0; c < 4; ++c) pre.faceUvs[static_cast<size_t>(c)] = -1;
  for (const BindingMethod method : {BindingMethod::Node, BindingMethod::Faces, BindingMethod::Surface}) {
    EXPECT_EQ(hostKeyByteByByte(method, base, pre), hostBindingKey(method, base, pre)) << static_cast<int>(method);
  }
}

// Which parts a run works out ahead: a node binding made, a face binding made, a file of either.
struct Ahead {
  bool node, faces;
};

void PrintTo(const Ahead& a, std::ostream* os) { *os << "node " << a.node << ", faces " << a.faces; }

class BackgroundKeyTest : public testing::TestWithParam<Ahead> {};

TEST_P(BackgroundKeyTest, GivesTheKeysWorkedOutDirectly) {
  const Meshes m;
  BackgroundMeshKey keys(m.base, m.pre, m.target, GetParam().node, GetParam().faces);
  EXPECT_EQ(meshKey(m.base, m.target), keys.made(BindingMethod::Node));
  EXPECT_EQ(faceBindingKey(m.base, m.pre), keys.made(BindingMethod::Faces));
  EXPECT_EQ(surfaceBindingKey(m.base, m.pre), keys.made(BindingMethod::Surface));
}

TEST(BackgroundKeyTest, GivesTheSurfaceKeyWorkedOutAhead) {
  const Meshes m;
  BackgroundMeshKey keys(m.base, m.pre, m.target, false, false, true);
  EXPECT_EQ(surfaceBindingKey(m.base, m.pre), keys.made(BindingMethod::Surface));
}

INSTANTIATE_TEST_SUITE_P(Ahead, BackgroundKeyTest,
                         testing::Values(Ahead{true, false}, Ahead{false, true}, Ahead{true, true},
                                         Ahead{false, false}),
                         [](const testing::TestParamInfo<Ahead>& test) {
                           return std::string(test.param.node ? "Node" : "") + (test.param.faces ? "Faces" : "") +
                                  (test.param.node || test.param.faces ? "" : "Neither");
                         });

struct ExpectedCase {
  const char* name;
  std::uint32_t version;
  BindingMethod method;
  std::uint64_t (*key)(const Meshes& m);
};

void PrintTo(const ExpectedCase& c, std::ostream* os) { *os << c.name; }

const ExpectedCase kExpectedCases[] = {
    {"Version1", 1, BindingMethod::Node, [](const Meshes&) -> std::uint64_t { return 0; }},
    {"Version2", 2, BindingMethod::Node, [](const Meshes& m) { return meshKey(m.base, m.target); }},
    {"Version3Node", 3, BindingMethod::Node, [](const Meshes& m) { return meshKey(m.base, m.target); }},
    {"Version3Faces", 3, BindingMethod::Faces,
     [](const Meshes& m) { return olderFaceBindingKey(meshKey(m.base, m.target), m.pre); }},
    {"Version4Node", 4, BindingMethod::Node, [](const Meshes& m) { return meshKey(m.base, m.target); }},
    {"Version4Faces", 4, BindingMethod::Faces, [](const Meshes& m) { return faceBindingKey(m.base, m.pre); }},
    {"Version4Surface", 4, BindingMethod::Surface, [](const Meshes& m) { return surfaceBindingKey(m.base, m.pre); }},
};

class ExpectedKeyTest : public testing::TestWithParam<ExpectedCase> {};

TEST_P(ExpectedKeyTest, IsTheKeyOfTheFilesVersion) {
  // PRE with other corner UVs than TARGET, so that only the key of version 4 tells them apart.
  Meshes m;
  swapCornerUvs(m.pre);
  StoredBinding binding;
  binding.version = GetParam().version;
  binding.method = GetParam().method;
  BackgroundMeshKey keys(m.base, m.pre, m.target, true, true);
  EXPECT_EQ(GetParam().key(m), keys.expected(binding));
}

INSTANTIATE_TEST_SUITE_P(Versions, ExpectedKeyTest, testing::ValuesIn(kExpectedCases),
                         [](const testing::TestParamInfo<ExpectedCase>& test) { return std::string(test.param.name); });

}  // namespace
