/*
 * Converts bindings between three forms: per-point records, the node's six stored arrays, and the
 * bytes of a binding file. decodeBinding checks the magic and version, then passes the bytes to
 * decodeEntries for versions 3 to 5 or to decodeLegacy for versions 1 and 2; the latter rebuilds
 * its points through the same StoredPointsBuilder that serves the stored arrays. Both decoders
 * check sizes before they allocate, then the checksum, then the values, and replace the caller's
 * binding only once everything has passed. encodeBinding writes the versions 4 and 5 layout, with
 * unbound points in the one form that decodeEntries accepts.
 */
#include "binding/bindingFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include <xxhash.h>

#include "common/checksum.h"
#include "binding/runPieces.h"
#include "binding/textPieces.h"

namespace quil::io {

using quil::common::fnv1a64;

// The position in this list is the array number k used throughout: below 3 the values are point
// indices, from 3 on they are weights, and k - 3 picks the weight.
const std::array<const char*, 6> kStoredArrayNames = {"pointsA",  "pointsB",  "pointsC",
                                                      "weightsA", "weightsB", "weightsC"};

namespace {

constexpr std::string_view kMagic = "QUILBIND";
// 3: one 24-byte entry per point, "unbound" allowed, method and limit; 4: the same, with a key of what the method
// reads; 5: the same, with the host kind of that key
constexpr std::uint32_t kVersion = kBindingVersion;
constexpr std::size_t kChecksumSize = 8;
constexpr std::size_t kArrayCount = 6;

// Versions 3 to 5: magic, version, base count, target count, method, limit flag, limit (8), mesh key (8).
constexpr std::size_t kHeaderSize = kMagic.size() + 4 * 5 + 8 + 8;
constexpr std::size_t kPointSize = sizeof(Correspondence);
constexpr std::uint32_t kUnboundWeightBits = 0x7fc00000u;  // the quiet NaN an unbound point is written with

// Versions 1 and 2: magic, version, base and target counts, six element counts (and the mesh key in 2),
// then (logical index, value) elements of the six arrays, then an FNV-1a checksum.
constexpr std::size_t kLegacyElementSize = 8;

// Records are copied to and from file bytes with memcpy, which is defined only for trivially
// copyable types.
static_assert(std::is_trivially_copyable_v<Correspondence>);
// With the record's 24-byte size, this makes wc its last 4-byte word, as the file layout has it. A
// reordered or widened field could otherwise change the format unnoticed.
static_assert(offsetof(Correspondence, wc) == 20);

// Used for versions 3 to 5 only; versions 1 and 2 carry an FNV-1a checksum, so the two are not
// interchangeable.
std::uint64_t checksumOf(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

// Shifting writes the lowest byte first on any machine: 4 becomes the bytes 04 00 00 00.
void putU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

void putU64(std::string& out, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

// The caller must have checked that four bytes exist at this offset, as indexing a string_view
// does not. The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over
// the higher bytes.
std::uint32_t getU32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < 4; ++k) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
  return value;
}

std::uint64_t getU64(std::string_view bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t k = 0; k < 8; ++k) value |= std::uint64_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
  return value;
}

// Reverses the four bytes, 0x11223344 to 0x44332211, so the same function serves reading and
// writing.
std::uint32_t byteSwapped(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// The points as little-endian bytes: one copy where the machine is little-endian.
void putPoints(std::string& out, const std::vector<Correspondence>& points) {
  const std::size_t at = out.size();
  out.resize(at + points.size() * kPointSize);
  if (!points.empty()) std::memcpy(out.data() + at, points.data(), points.size() * kPointSize);
  if constexpr (std::endian::native != std::endian::little) {
    // Starts at the appended points, because the header before them was already written in
    // little-endian order by putU32 and putU64. Stepping by whole words works since a record is
    // six 4-byte values.
    for (std::size_t k = at; k < out.size(); k += 4) {
      std::uint32_t word;
      std::memcpy(&word, out.data() + k, 4);
      word = byteSwapped(word);
      std::memcpy(out.data() + k, &word, 4);
    }
  }
}

// Fills the whole span from the given offset without a bounds check; decodeEntries has by then
// matched the point count to the file size.
void getPoints(std::string_view bytes, std::size_t at, std::span<Correspondence> points) {
  if (!points.empty()) std::memcpy(static_cast<void*>(points.data()), bytes.data() + at, points.size() * kPointSize);
  if constexpr (std::endian::native != std::endian::little) {
    for (Correspondence& p : points) {
      std::uint32_t words[6];
      std::memcpy(words, &p, sizeof words);
      for (std::uint32_t& word : words) word = byteSwapped(word);
      std::memcpy(&p, words, sizeof words);
    }
  }
}

// Weights are compared by their bits because a NaN is never equal to itself, and because a NaN
// with other bits must be refused too. Each unbound point thus has exactly one encoding.
bool isUnboundEntry(const Correspondence& p) {
  return p.a == -1 && p.b == -1 && p.c == -1 && std::bit_cast<std::uint32_t>(p.wa) == kUnboundWeightBits &&
         std::bit_cast<std::uint32_t>(p.wb) == kUnboundWeightBits &&
         std::bit_cast<std::uint32_t>(p.wc) == kUnboundWeightBits;
}

// What is wrong with one decoded point; empty when it is a sound bound or unbound entry.
std::string pointFault(const Correspondence& p, std::uint32_t targetCount) {
  // An index of -1 in a alone selects the unbound case. With a valid a, a -1 in b or c falls
  // through to the range check and is reported there.
  if (p.a == -1) return isUnboundEntry(p) ? std::string() : std::string("unbound point with data");
  for (const std::int32_t index : {p.a, p.b, p.c}) {
    // The sign is tested before the conversion to unsigned, and the comparison is made unsigned so
    // that it holds for the full range of targetCount.
    if (index < 0 || static_cast<std::uint32_t>(index) >= targetCount)
      return "point " + std::to_string(index) + " is outside [0, " + std::to_string(targetCount) + ")";
  }
  if (!std::isfinite(p.wa) || !std::isfinite(p.wb) || !std::isfinite(p.wc)) return "weight is not finite";
  return std::string();
}

// Reads the fixed layout: base count at byte 12, target count at 16, method at 20, limit flag at
// 24, limit at 28, mesh key at 36, points from 44. A file of 10 points is therefore 44 + 240 + 8 =
// 292 bytes long. On failure out stays as it was and error holds the reason.
bool decodeEntries(std::string_view bytes, std::uint32_t version, StoredBinding& out, std::string& error) {
  if (bytes.size() < kHeaderSize + kChecksumSize) {
    error = "binding file truncated: " + std::to_string(bytes.size()) + " bytes, less than its header";
    return false;
  }
  const std::uint32_t baseCount = getU32(bytes, 12);
  const std::uint64_t room = bytes.size() - kHeaderSize - kChecksumSize;
  // The product is taken in 64 bits, since a large declared count times 24 would wrap in 32 bits
  // and pass the test. This check also keeps the subtraction below from wrapping.
  if (std::uint64_t{baseCount} * kPointSize > room) {
    error = "binding file truncated: " + std::to_string(baseCount) + " points declared, the file has room for " +
            std::to_string(room / kPointSize);
    return false;
  }
  if (const std::uint64_t extra = room - std::uint64_t{baseCount} * kPointSize; extra != 0) {
    error = "binding file has " + std::to_string(extra) + " bytes more than its counts declare";
    return false;
  }
  const std::size_t checksumAt = bytes.size() - kChecksumSize;
  // The checksum covers everything before its own eight bytes. It comes after the size checks,
  // which give the more telling message for a cut-off file.
  if (getU64(bytes, checksumAt) != checksumOf(bytes.substr(0, checksumAt))) {
    error = "binding file damaged (checksum mismatch)";
    return false;
  }

  StoredBinding binding;
  binding.version = version;
  binding.targetCount = getU32(bytes, 16);
  const std::uint32_t method = getU32(bytes, 20);
  // Files of version 3 knew two methods.
  const auto lastMethod = version >= 4 ? BindingMethod::Surface : BindingMethod::Faces;
  // Tested before the cast, so that the enum only takes values the version knows: method 2 is
  // accepted from version 4 on and refused in version 3.
  if (method > static_cast<std::uint32_t>(lastMethod)) {
    error = "binding method " + std::to_string(method) + " is unknown";
    return false;
  }
  binding.method = static_cast<BindingMethod>(method);
  const std::uint32_t hasLimit = getU32(bytes, 24);
  const std::uint64_t limitBits = getU64(bytes, 28);
  const double limit = std::bit_cast<double>(limitBits);
  // Without a limit the eight bytes must all be zero, so even a negative zero is refused; with
  // one, the value must be finite and not negative. The negated comparison is also true for NaN.
  if (hasLimit > 1 || (hasLimit == 0 && limitBits != 0) || (hasLimit == 1 && !(std::isfinite(limit) && limit >= 0))) {
    error = "binding file's maximum distance is damaged";
    return false;
  }
  if (hasLimit == 1) binding.maxDistance = limit;
  binding.meshKey = getU64(bytes, 36);

  binding.points.resize(baseCount);
  // Copied and checked in pieces, one thread each: the first piece holding a bad point holds the first.
  const std::size_t pieces = pieceCount(std::size_t{baseCount} * kPointSize, 0);
  std::vector<std::string> faults(pieces);
  runPieces(pieces, [&](std::size_t piece) {
    // The last piece takes the remainder: 10 points in 3 pieces split as 0 to 3, 3 to 6 and 6 to
    // 10. Each piece writes only its own range of points and its own entry of faults, so the
    // pieces need no lock.
    const std::size_t begin = baseCount / pieces * piece;
    const std::size_t end = piece + 1 == pieces ? baseCount : baseCount / pieces * (piece + 1);
    const std::span<Correspondence> points(binding.points.data() + begin, end - begin);
    getPoints(bytes, kHeaderSize + begin * kPointSize, points);
    for (std::size_t k = begin; k < end; ++k) {
      if (std::string reason = pointFault(binding.points[k], binding.targetCount); !reason.empty()) {
        faults[piece] = "point " + std::to_string(k) + ": " + reason;
        return;
      }
    }
  });
  // Searched in piece order, so the message names the lowest bad point however the pieces were
  // timed.
  for (std::string& fault : faults) {
    if (!fault.empty()) {
      error = std::move(fault);
      return false;
    }
  }
  out = std::move(binding);
  return true;
}

// Reads one old array's elements and checks what can be told of each element alone and of its predecessor.
bool getLegacyElements(std::string_view bytes, std::size_t& at, std::uint32_t count, std::uint32_t baseCount,
                       std::uint32_t targetCount, std::size_t array, StoredArray& elements, std::string& error) {
  // The caller passes one running offset for all six arrays, and the loop leaves it at the start
  // of the next array. The caller has already checked that count elements fit in the file.
  const bool isPoint = array < 3;
  elements.logical.resize(count);
  elements.values.resize(count);
  for (std::uint32_t k = 0; k < count; ++k, at += kLegacyElementSize) {
    const std::uint32_t index = getU32(bytes, at);
    const std::uint32_t bits = getU32(bytes, at + 4);
    const auto fail = [&](const std::string& reason) {
      error = std::string(kStoredArrayNames[array]) + " element " + std::to_string(k) + ": " + reason;
      return false;
    };
    // Equal indices fail as well, so an array holds at most one element per point.
    if (k > 0 && index <= elements.logical[k - 1])
      return fail("logical index " + std::to_string(index) + " does not follow " +
                  std::to_string(elements.logical[k - 1]));
    if (index >= baseCount)
      return fail("logical index " + std::to_string(index) + " is not below the base vertex count " +
                  std::to_string(baseCount));
    elements.logical[k] = index;
    if (isPoint) {
      const auto point = static_cast<std::int32_t>(bits);
      // A stored -1 is refused here, so in these versions a point can be unbound only by lacking
      // an element.
      if (point < 0 || static_cast<std::uint32_t>(point) >= targetCount)
        return fail("point " + std::to_string(point) + " is outside [0, " + std::to_string(targetCount) + ")");
      elements.values[k] = point;
    } else {
      const float weight = std::bit_cast<float>(bits);
      if (!std::isfinite(weight)) return fail("weight is not finite");
      // Widening a float to double is exact, so the builder's check that the value survives as a
      // float holds for it.
      elements.values[k] = static_cast<double>(weight);
    }
  }
  return true;
}

// The header is 44 bytes in version 1 and 52 in version 2, which adds the key. Method and limit
// are not stored in these versions, so the binding keeps its defaults: the node method and no
// limit.
bool decodeLegacy(std::string_view bytes, std::uint32_t version, StoredBinding& out, std::string& error) {
  const std::size_t keySize = version >= 2 ? 8 : 0;
  const std::size_t headerSize = kMagic.size() + 4 * (3 + kArrayCount) + keySize;
  if (bytes.size() < headerSize + kChecksumSize) {
    error = "binding file truncated: " + std::to_string(bytes.size()) + " bytes, less than its header";
    return false;
  }
  const std::uint32_t baseCount = getU32(bytes, kMagic.size() + 4);
  const std::uint32_t targetCount = getU32(bytes, kMagic.size() + 8);
  // Every declared count is checked against the bytes left before anything is allocated for it.
  std::array<std::uint32_t, kArrayCount> counts{};
  std::uint64_t room = bytes.size() - headerSize - kChecksumSize;
  for (std::size_t k = 0; k < kArrayCount; ++k) {
    counts[k] = getU32(bytes, kMagic.size() + 12 + 4 * k);
    const std::uint64_t needed = std::uint64_t{counts[k]} * kLegacyElementSize;
    if (needed > room) {
      error = std::string("binding file truncated: ") + kStoredArrayNames[k] + " declares " +
              std::to_string(counts[k]) + " elements, the file has room for " +
              std::to_string(room / kLegacyElementSize);
      return false;
    }
    // Each array uses up part of the room, so the counts are checked together: with room for 10
    // elements, counts of 6 and 5 fail at the second.
    room -= needed;
  }
  if (room != 0) {
    error = "binding file has " + std::to_string(room) + " bytes more than its counts declare";
    return false;
  }
  // The builds that wrote these versions gave every point an element in each array, so the base count,
  // which the points are sized by, is bounded by the largest array.
  if (const std::uint32_t largest = *std::max_element(counts.begin(), counts.end()); baseCount > largest) {
    error = "binding file truncated: " + std::to_string(baseCount) + " points declared, the file has room for " +
            std::to_string(largest);
    return false;
  }
  const std::size_t checksumAt = bytes.size() - kChecksumSize;
  if (getU64(bytes, checksumAt) != fnv1a64(bytes.substr(0, checksumAt))) {
    error = "binding file damaged (checksum mismatch)";
    return false;
  }
  // Elements never reach past the base count, so the points below can be sized by it.
  StoredArrays arrays;
  std::size_t at = headerSize;
  for (std::size_t k = 0; k < kArrayCount; ++k) {
    if (!getLegacyElements(bytes, at, counts[k], baseCount, targetCount, k, arrays[k], error)) return false;
  }
  StoredBinding binding;
  binding.version = version;
  binding.targetCount = targetCount;
  binding.meshKey = keySize != 0 ? getU64(bytes, kMagic.size() + 12 + 4 * kArrayCount) : 0;
  // A point that lacks an element in one or more of the arrays comes out unbound.
  binding.points = pointsFromStoredArrays(arrays, baseCount, targetCount);
  out = std::move(binding);
  return true;
}

// The array's value at each point index, or nothing: where it has no element.
template <class Store>
void scatter(const StoredArray& array, std::uint32_t baseCount, std::vector<bool>& present, Store store) {
  // The two lists may differ in length; elements without a partner are ignored, as are indices
  // past the base count.
  const std::size_t n = std::min(array.logical.size(), array.values.size());
  std::vector<bool> seen(baseCount, false);
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = array.logical[k];
    if (i >= baseCount) continue;
    seen[i] = true;
    if (!store(i, array.values[k])) present[i] = false;
  }
  for (std::uint32_t i = 0; i < baseCount; ++i) {
    if (!seen[i]) present[i] = false;
  }
}

}  // namespace

bool StoredBinding::anyBound() const {
  return std::any_of(points.begin(), points.end(), [](const Correspondence& p) { return p.bound(); });
}

// Every point starts as present, and each added array can only take that away.
StoredPointsBuilder::StoredPointsBuilder(std::uint32_t baseCount, std::uint32_t targetCount)
    : baseCount_(baseCount), targetCount_(targetCount), points_(baseCount), present_(baseCount, true) {}

void StoredPointsBuilder::add(std::size_t k, const StoredArray& array) {
  if (k >= given_.size()) return;
  given_[k] = true;
  // Member pointers let one lambda serve three arrays, with k choosing the field that is written.
  std::int32_t Correspondence::*const indices[3] = {&Correspondence::a, &Correspondence::b, &Correspondence::c};
  float Correspondence::*const weights[3] = {&Correspondence::wa, &Correspondence::wb, &Correspondence::wc};
  if (k < 3) {
    scatter(array, baseCount_, present_, [&](std::uint32_t i, double value) {
      // Written as a negated condition so that NaN is refused too. With 3 target vertices, 2.0 is
      // taken while 2.5, 3.0 and -1.0 are not.
      if (!(value >= 0.0 && value < static_cast<double>(targetCount_) && value == std::floor(value))) return false;
      points_[i].*indices[k] = static_cast<std::int32_t>(value);
      return true;
    });
  } else {
    scatter(array, baseCount_, present_, [&](std::uint32_t i, double value) {
      const auto weight = static_cast<float>(value);
      // The weight must survive the trip to float and back: 0.5 does, but the double 0.1 does not
      // and leaves its point unbound rather than slightly changed.
      if (!std::isfinite(weight) || static_cast<double>(weight) != value) return false;
      points_[i].*weights[k - 3] = weight;
      return true;
    });
  }
}

std::vector<Correspondence> StoredPointsBuilder::finish() {
  const bool all = std::all_of(given_.begin(), given_.end(), [](bool g) { return g; });
  for (std::uint32_t i = 0; i < baseCount_; ++i) {
    // The arrays write their fields independently, so a point that failed in one may hold data
    // from the others; it is reset whole. If one of the six was never given, every point is reset.
    if (!all || !present_[i]) points_[i] = Correspondence{};
  }
  present_ = std::vector<bool>();
  // The explicit move is needed because points_ is a member, which a plain return would copy.
  return std::move(points_);
}

std::vector<Correspondence> pointsFromStoredArrays(const StoredArrays& arrays, std::uint32_t baseCount,
                                                   std::uint32_t targetCount) {
  StoredPointsBuilder builder(baseCount, targetCount);
  for (std::size_t k = 0; k < arrays.size(); ++k) builder.add(k, arrays[k]);
  return builder.finish();
}

// For a bound, an unbound and a bound point, a point array gets indices 0, 1, 2 with -1 in the
// middle, and a weight array gets only indices 0 and 2. StoredPointsBuilder reads either sign, the
// -1 or the missing weight, as unbound.
void storedArrayFromPoints(const std::vector<Correspondence>& points, std::size_t k, StoredArray& array) {
  array.logical.clear();
  array.values.clear();
  if (k >= 6) return;
  const std::size_t n = points.size();
  // Every point keeps its own place in the point arrays, so that a later point is never read at an earlier index.
  const bool pointArray = k < 3;
  // Counted first so that both lists are sized once and then filled by position.
  const std::size_t elements =
      pointArray ? n
                 : static_cast<std::size_t>(
                       std::count_if(points.begin(), points.end(), [](const Correspondence& p) { return p.bound(); }));
  array.logical.resize(elements);
  array.values.resize(elements);
  std::int32_t Correspondence::*const indices[3] = {&Correspondence::a, &Correspondence::b, &Correspondence::c};
  float Correspondence::*const weights[3] = {&Correspondence::wa, &Correspondence::wb, &Correspondence::wc};
  // One loop per kind of array, the member chosen once: a binding has a million points.
  std::size_t at = 0;
  if (pointArray) {
    std::int32_t Correspondence::*const index = indices[k];
    for (std::size_t i = 0; i < n; ++i) {
      array.logical[i] = static_cast<std::uint32_t>(i);
      array.values[i] = points[i].bound() ? static_cast<double>(points[i].*index) : -1.0;
    }
    return;
  }
  float Correspondence::*const weight = weights[k - 3];
  for (std::size_t i = 0; i < n; ++i) {
    if (!points[i].bound()) continue;
    array.logical[at] = static_cast<std::uint32_t>(i);
    array.values[at++] = static_cast<double>(points[i].*weight);
  }
}

void storedArraysFromPoints(const std::vector<Correspondence>& points, StoredArrays& arrays) {
  for (std::size_t k = 0; k < arrays.size(); ++k) storedArrayFromPoints(points, k, arrays[k]);
}

std::string encodeBinding(const StoredBinding& binding) {
  std::string out;
  out.reserve(kHeaderSize + binding.points.size() * kPointSize + kChecksumSize);
  out.append(kMagic);
  putU32(out, binding.version == kHostKeyVersion ? kHostKeyVersion : kVersion);
  putU32(out, binding.baseCount());
  putU32(out, binding.targetCount);
  putU32(out, static_cast<std::uint32_t>(binding.method));
  putU32(out, binding.maxDistance ? 1u : 0u);
  // Zero bits when there is no limit, as decodeEntries refuses anything else beside a cleared
  // flag.
  putU64(out, binding.maxDistance ? std::bit_cast<std::uint64_t>(*binding.maxDistance) : 0u);
  putU64(out, binding.meshKey);
  // Unbound points are written in one canonical form, which the decoder insists on.
  const std::size_t pointsAt = out.size();
  putPoints(out, binding.points);
  std::string unbound;
  putPoints(unbound, {Correspondence{}});
  for (std::size_t k = 0; k < binding.points.size(); ++k) {
    // An unbound point may still carry other values in its remaining fields, so its whole record
    // is overwritten with the bytes of a default one. This must come before the checksum is taken.
    if (!binding.points[k].bound()) std::memcpy(out.data() + pointsAt + k * kPointSize, unbound.data(), kPointSize);
  }
  // The checksum is computed before putU64 appends to the string, so it covers exactly the bytes
  // in front of it.
  putU64(out, checksumOf(out));
  return out;
}

bool decodeBinding(std::string_view bytes, StoredBinding& out, std::string& error) {
  // A short input is compared only with as much of the magic as it could hold, so "QUIL" passes
  // here and is reported as truncated below, while "QUIT" is reported as not a binding file.
  if (bytes.substr(0, kMagic.size()) != kMagic.substr(0, bytes.size())) {
    error = "not a binding file (it does not begin with QUILBIND)";
    return false;
  }
  if (bytes.size() < kMagic.size() + 4) {
    error = "binding file truncated: " + std::to_string(bytes.size()) + " bytes, less than its header";
    return false;
  }
  const std::uint32_t version = getU32(bytes, kMagic.size());
  // The version sits right after the magic in every format, so it can be read before the layout is
  // known.
  if (version >= 3 && version <= kHostKeyVersion) return decodeEntries(bytes, version, out, error);
  if (version == 1 || version == 2) return decodeLegacy(bytes, version, out, error);
  error = "binding format version " + std::to_string(version) + "; this build reads versions 1 to " +
          std::to_string(kHostKeyVersion);
  return false;
}

// Compares the two counts only; meshes of equal size but different shape pass, and telling those
// apart is left to meshKey.
bool checkBindingFits(const StoredBinding& binding, std::uint32_t baseCount, std::uint32_t targetCount,
                      std::string& error) {
  if (binding.baseCount() == baseCount && binding.targetCount == targetCount) return true;
  error = "binding made for " + std::to_string(binding.baseCount()) + " base / " + std::to_string(binding.targetCount) +
          " target vertices, these meshes have " + std::to_string(baseCount) + " base / " +
          std::to_string(targetCount) + " target vertices";
  return false;
}

}  // namespace quil::io
