#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quil::io {

/// One element of a stored array attribute: its logical index and its value.
template <class T>
struct StoredElement {
  std::uint32_t index = 0;
  T value{};
  bool operator==(const StoredElement&) const = default;
};

/// The node's six stored correspondence attributes and the mesh sizes they were made for.
struct StoredBinding {
  /// vertex count of the deformed (base) mesh; every logical index is below it
  std::uint32_t baseCount = 0;
  /// vertex count of the target mesh; every point value is below it
  std::uint32_t targetCount = 0;
  /// fingerprint of the UV layout and topology of both meshes it was made for (0 when unknown)
  std::uint64_t meshKey = 0;
  /// elements of pointsA, pointsB, pointsC: target vertex indices, by increasing logical index
  std::vector<StoredElement<std::int32_t>> pointsA, pointsB, pointsC;
  /// elements of weightsA, weightsB, weightsC: single-precision weights, by increasing logical index
  std::vector<StoredElement<float>> weightsA, weightsB, weightsC;
  bool operator==(const StoredBinding&) const = default;
};

/// Encodes a binding: "QUILBIND", format version 2, base and target counts, the six element counts,
/// the 64-bit mesh key,
/// the elements (logical index, value) of pointsA, pointsB, pointsC, weightsA, weightsB, weightsC,
/// then a 64-bit FNV-1a checksum of all bytes before it; every number little-endian, 4 bytes unless said.
/// @param[in] binding  the binding
/// @return the file's bytes
std::string encodeBinding(const StoredBinding& binding);

/// Decodes and validates a binding: magic, version, declared counts against the size (before anything
/// is allocated), exact size, checksum, logical indices strictly increasing and below baseCount,
/// points in [0, targetCount), finite weights.
/// @param[in]  bytes  the file's bytes
/// @param[out] out    the binding, replaced on success
/// @param[out] error  the reason on failure
/// @return true on success
bool decodeBinding(std::string_view bytes, StoredBinding& out, std::string& error);

/// Checks that a binding was made for meshes of these sizes.
/// @param[in]  binding      a decoded binding
/// @param[in]  baseCount    vertex count of the base mesh
/// @param[in]  targetCount  vertex count of the target mesh
/// @param[out] error        "binding made for 10 base / 20 target vertices, these meshes have ..." on failure
/// @return true when both counts match
bool checkBindingFits(const StoredBinding& binding, std::uint32_t baseCount, std::uint32_t targetCount,
                      std::string& error);

}  // namespace quil::io
