#include "binding/bindingKey.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "binding/hostKeyHash.h"
#include "common/checksum.h"

namespace {

// The 8 bytes of a value, lowest first.
void hashWord(uint64_t& h, uint64_t word) {
  char bytes[8];
  for (int k = 0; k < 8; ++k, word >>= 8) bytes[k] = static_cast<char>(word & 0xffu);
  h = quil::common::fnv1a64(std::string_view(bytes, sizeof bytes), h);
}

template <class T>
void hashList(uint64_t& h, const std::vector<T>& list) {
  h = quil::common::fnv1a64(std::string_view(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(T)), h);
  // The length too, so that lists that run into each other cannot collide.
  hashWord(h, list.size());
}

// The UVs as (u, v) pairs, then the count of values: the bytes that keys have always covered.
void hashUvPairs(uint64_t& h, const quil::Mesh& mesh) {
  const std::size_t n = std::min(mesh.u.size(), mesh.v.size());
  // A few pairs at a time: one hash call a value would cost more than the hash itself.
  constexpr std::size_t kChunk = 256;
  float pairs[2 * kChunk];
  for (std::size_t at = 0; at < n; at += kChunk) {
    const std::size_t count = std::min(kChunk, n - at);
    for (std::size_t k = 0; k < count; ++k) pairs[2 * k] = mesh.u[at + k], pairs[2 * k + 1] = mesh.v[at + k];
    h = quil::common::fnv1a64(std::string_view(reinterpret_cast<const char*>(pairs), 2 * count * sizeof(float)), h);
  }
  hashWord(h, 2 * n);
}

// A mesh by what the host keeps of it when it imports the OBJ: the faces, the UV value at each corner (a
// corner without one as two NaNs) and, when asked, the positions in single precision.
void hostPart(HostKeyHash& key, const quil::Mesh& mesh, bool withPositions) {
  key.vertexCount(mesh.vertexCount());
  key.intList(mesh.faceCounts, mesh.faceCounts.size());
  key.intList(mesh.faceVertices, mesh.faceVertices.size());
  const std::size_t uvCount = std::min(mesh.u.size(), mesh.v.size());
  for (std::size_t k = 0; k < mesh.faceVertices.size(); ++k) {
    const int32_t uv = k < mesh.faceUvs.size() ? mesh.faceUvs[k] : -1;
    if (uv >= 0 && static_cast<std::size_t>(uv) < uvCount) {
      key.cornerUv(mesh.u[static_cast<std::size_t>(uv)], mesh.v[static_cast<std::size_t>(uv)]);
    } else {
      key.cornerWithoutUv();
    }
  }
  if (withPositions) {
    for (const double x : mesh.positions) key.position(x);
  }
}

// 0 means "unknown" in a binding file.
uint64_t keyOf(uint64_t h) { return h == 0 ? 1 : h; }

}  // namespace

namespace keyParts {

uint64_t layout(uint64_t h, const quil::Mesh& mesh) {
  hashUvPairs(h, mesh);
  hashList(h, mesh.faceCounts);
  hashList(h, mesh.faceVertices);
  hashList(h, mesh.faceUvs);
  return h;
}

uint64_t positions(uint64_t h, const quil::Mesh& mesh) {
  for (const double x : mesh.positions) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    hashWord(h, bits);
  }
  return h;
}

uint64_t meshKeyFrom(uint64_t baseLayout, const quil::Mesh& searchTarget) {
  return keyOf(layout(baseLayout, searchTarget));
}

uint64_t faceBindingKeyFrom(uint64_t baseLayout, uint64_t preLayout, uint64_t prePositions) {
  uint64_t h = baseLayout;
  hashWord(h, preLayout);
  hashWord(h, prePositions);
  return keyOf(h);
}

uint64_t surfaceBindingKeyFrom(uint64_t baseLayout, uint64_t preLayout, uint64_t prePositions, uint64_t basePositions) {
  uint64_t h = baseLayout;
  hashWord(h, preLayout);
  hashWord(h, prePositions);
  hashWord(h, basePositions);
  // The method too, so that no surface key can stand for a face binding's.
  hashWord(h, static_cast<uint64_t>(quil::io::BindingMethod::Surface));
  return keyOf(h);
}

}  // namespace keyParts

uint64_t meshKey(const quil::Mesh& base, const quil::Mesh& searchTarget) {
  return keyParts::meshKeyFrom(keyParts::layout(keyParts::kSeed, base), searchTarget);
}

uint64_t faceBindingKey(const quil::Mesh& base, const quil::Mesh& pre) {
  return keyParts::faceBindingKeyFrom(keyParts::layout(keyParts::kSeed, base), keyParts::layout(keyParts::kSeed, pre),
                                      keyParts::positions(keyParts::kSeed, pre));
}

uint64_t surfaceBindingKey(const quil::Mesh& base, const quil::Mesh& pre) {
  return keyParts::surfaceBindingKeyFrom(
      keyParts::layout(keyParts::kSeed, base), keyParts::layout(keyParts::kSeed, pre),
      keyParts::positions(keyParts::kSeed, pre), keyParts::positions(keyParts::kSeed, base));
}

uint64_t olderFaceBindingKey(uint64_t meshKeyOfBaseAndTarget, const quil::Mesh& pre) {
  return keyOf(keyParts::positions(meshKeyOfBaseAndTarget, pre));
}

uint64_t hostBindingKey(quil::io::BindingMethod method, const quil::Mesh& base, const quil::Mesh& pre) {
  using quil::io::BindingMethod;
  HostKeyHash key;
  hostPart(key, base, method == BindingMethod::Surface);
  hostPart(key, pre, method != BindingMethod::Node);
  return key.key(method);
}

uint64_t expectedBindingKey(const quil::io::StoredBinding& binding, const quil::Mesh& base, const quil::Mesh& pre,
                            const quil::Mesh& target) {
  using quil::io::BindingMethod;
  if (binding.version >= quil::io::kHostKeyVersion) return hostBindingKey(binding.method, base, pre);
  if (binding.version == 1) return 0;
  if (binding.version >= 4) {
    if (binding.method == BindingMethod::Surface) return surfaceBindingKey(base, pre);
    if (binding.method == BindingMethod::Faces) return faceBindingKey(base, pre);
    return meshKey(base, target);
  }
  const uint64_t key = meshKey(base, target);
  return binding.method == BindingMethod::Faces ? olderFaceBindingKey(key, pre) : key;
}

std::string otherMeshesError(const std::string& path, const quil::io::StoredBinding& binding, const std::string& base,
                             const std::string& pre, const std::string& target) {
  return path + ": " + std::string(kOtherMeshes) + " (" + keyMismatchText(binding, base, pre, target) + ")";
}

std::string keyMismatchText(const quil::io::StoredBinding& binding, const std::string& base, const std::string& pre,
                            const std::string& target) {
  if (binding.version >= 4 && binding.method == quil::io::BindingMethod::Surface)
    return "their UV layout or faces differ from " + base + " and " + pre + ", or the positions of either do";
  if (binding.version >= 4 && binding.method == quil::io::BindingMethod::Faces)
    return "their UV layout or faces differ from " + base + " and " + pre + ", or " + pre + "'s positions do";
  // A host-kind node key covers BASE and PRE, the pair a host's node holds.
  if (binding.version >= quil::io::kHostKeyVersion)
    return "their UV layout or faces differ from " + base + " and " + pre;
  return "their UV layout or faces differ from " + base + " and " + target;
}
