#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/correspondence.h"

namespace quil::io {

/// How a binding was made.
enum class BindingMethod : std::uint32_t {
  /// the node's own search, run by its first build
  Node = 0,
  /// the face binder, outside the node
  Faces = 1,
  /// the surface binder (the face binder's places, then the nearest point of PRE's surface near
  /// them), outside the node; from format version 4 on
  Surface = 2,
};

/// A point of a binding file is the binding record as the stored arrays hold it: 24 bytes, a, b, c, wa, wb, wc.
static_assert(sizeof(Correspondence) == 24);

/// The binding file format version that encodeBinding writes.
inline constexpr std::uint32_t kBindingVersion = 4;
/// The version of a file whose key is of the host kind (bindingKey.h's hostBindingKey): the layout of
/// version 4, a key over only what survives the host's import of the same OBJ files.
inline constexpr std::uint32_t kHostKeyVersion = 5;

/// A binding: one correspondence or "unbound" per base vertex, and what it was made for and with.
struct StoredBinding {
  /// vertex count of the target mesh; every bound point's indices are below it
  std::uint32_t targetCount = 0;
  /// fingerprint of what the binding depends on in its meshes (0 when unknown: files of version 1)
  std::uint64_t meshKey = 0;
  /// the format version the binding was read in, which tells what meshKey covers: up to version 3 the
  /// UV layout and faces of BASE and TARGET (and PRE's positions for a face binding), from version 4 on
  /// what the method that made it reads; from version 5 on the host kind of that key. encodeBinding writes
  /// kHostKeyVersion when this holds it, kBindingVersion otherwise
  std::uint32_t version = kBindingVersion;
  BindingMethod method = BindingMethod::Node;
  /// the 3D distance beyond which the binder left points unbound; none when it had no limit
  std::optional<double> maxDistance;
  /// entry k for base vertex k
  std::vector<Correspondence> points;

  /// Vertex count of the base mesh the binding was made for.
  std::uint32_t baseCount() const { return static_cast<std::uint32_t>(points.size()); }
  /// Whether any point is bound.
  bool anyBound() const;
  bool operator==(const StoredBinding&) const = default;
};

/// One of the node's stored array attributes: logical indices (strictly increasing) and values.
struct StoredArray {
  std::vector<std::uint32_t> logical;
  std::vector<double> values;
};

/// The node's six stored arrays: pointsA, pointsB, pointsC, weightsA, weightsB, weightsC.
using StoredArrays = std::array<StoredArray, 6>;

/// The names of the six stored arrays, in their order.
extern const std::array<const char*, 6> kStoredArrayNames;

/// Per-point correspondences from the node's six stored arrays. A point is bound when all six hold an
/// element at its index, its three indices are whole numbers in [0, targetCount) and its weights are
/// finite single-precision values; any other point has no data of its own and is unbound.
/// @param[in] arrays       the six arrays, elements by increasing logical index
/// @param[in] baseCount    number of points
/// @param[in] targetCount  vertex count of the target mesh
/// @return #baseCount list of correspondences
std::vector<Correspondence> pointsFromStoredArrays(const StoredArrays& arrays, std::uint32_t baseCount,
                                                   std::uint32_t targetCount);

/// The same correspondences as pointsFromStoredArrays, built from the six arrays given one at a time, so
/// that only one of them need be held at once.
class StoredPointsBuilder {
 public:
  /// @param[in] baseCount    number of points
  /// @param[in] targetCount  vertex count of the target mesh
  StoredPointsBuilder(std::uint32_t baseCount, std::uint32_t targetCount);
  /// Takes in array k of the six (in kStoredArrayNames's order), elements by increasing logical index.
  void add(std::size_t k, const StoredArray& array);
  /// The #baseCount correspondences; an array never given counts as empty. The builder is spent.
  std::vector<Correspondence> finish();

 private:
  std::uint32_t baseCount_;
  std::uint32_t targetCount_;
  std::vector<Correspondence> points_;
  std::vector<bool> present_;  // whether every array given so far held a valid element for the point
  std::array<bool, 6> given_{};
};

/// The six stored arrays that give the node these points, as a saved scene holds them: every point
/// index has an element, -1 where the point is unbound; a weight element only for bound points.
/// @param[in]  points  per-point correspondences
/// @param[out] arrays  the six arrays, replaced
void storedArraysFromPoints(const std::vector<Correspondence>& points, StoredArrays& arrays);

/// Array k of the six that storedArraysFromPoints makes, alone: a restore need hold only one at a time.
/// @param[in]  points  per-point correspondences
/// @param[in]  k       which array, in kStoredArrayNames's order
/// @param[out] array   the array, replaced (empty for k past the six)
void storedArrayFromPoints(const std::vector<Correspondence>& points, std::size_t k, StoredArray& array);

/// Encodes a binding in format version 4: "QUILBIND", version, base and target counts, method, a flag
/// and the maximum distance (a double, 0 without a limit), the 64-bit mesh key, the 24-byte points
/// (a, b, c, wa, wb, wc), then a 64-bit XXH3 checksum of all bytes before it; little-endian, 4 bytes
/// unless said. Version 3 has the same layout; 4 changed what the mesh key covers: for a node binding
/// the UV layout and faces of BASE and the node's search target, for a face binding those of BASE and
/// PRE and PRE's positions.
/// @param[in] binding  the binding
/// @return the file's bytes
std::string encodeBinding(const StoredBinding& binding);

/// Decodes and validates a binding of format version 5, 4 or 3, or of the older versions 1 and 2 (the node's
/// six stored arrays as elements; 2 added the mesh key), which read as node bindings. Checks magic,
/// version, declared counts against the size (before anything is allocated: in versions 1 and 2 the
/// base count against the largest array, as those builds wrote an element for every point in each),
/// exact size, checksum, the header's values, and every point: bound with indices in [0, targetCount)
/// and finite weights, or exactly unbound (versions 3, 4); logical indices increasing and below the
/// base count (versions 1, 2).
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
