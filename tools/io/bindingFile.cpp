/*
 * Turns a StoredBinding into one string of bytes and back. The layout is the magic, the version,
 * the base and target vertex counts, six array lengths, the mesh key, the six arrays of index and
 * value, and a checksum over everything before it; integers are little-endian on every host.
 * decodeBinding checks from the outside in, from magic to single elements, and fills a local
 * binding that reaches the caller only when all of it holds. checkBindingFits is a separate step
 * that compares a decoded binding with the meshes at hand.
 */
#include "io/bindingFile.h"

#include <array>
#include <bit>
#include <cmath>
#include <utility>

namespace quil::io {

namespace {

constexpr std::string_view kMagic = "QUILBIND";
constexpr std::uint32_t kVersion = 2;  // 2: the mesh key after the counts
// The arrays keep one order throughout: in kArrayNames, in the counts, and in the writing and
// reading of elements. A change in one place has to be made in all of them.
constexpr std::size_t kArrayCount = 6;
// 8 bytes of magic, nine 32-bit fields (version, two vertex counts, six lengths) and the 64-bit
// mesh key: 8 + 36 + 8 = 52.
constexpr std::size_t kHeaderSize = kMagic.size() + 4 * (3 + kArrayCount) + 8;
constexpr std::size_t kChecksumSize = 8;
// A 32-bit index followed by the 32 bits of the value.
constexpr std::size_t kElementSize = 8;
constexpr std::array<const char*, kArrayCount> kArrayNames = {"pointsA",  "pointsB",  "pointsC",
                                                              "weightsA", "weightsB", "weightsC"};

// The 64-bit FNV-1a hash. It reveals accidental damage; anyone can recompute it, so it proves
// nothing about origin.
std::uint64_t fnv1a64(std::string_view bytes)
{
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // Without the cast a byte from 0x80 up could be sign-extended and flip the upper bits of the
    // hash as well.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void putU32(std::string& out, std::uint32_t value)
{
  // Lowest byte first: 0x01020304 is written as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

void putU64(std::string& out, std::uint64_t value)
{
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

// Does not check the range: the caller makes sure that four bytes exist from position at.
std::uint32_t getU32(std::string_view bytes, std::size_t at)
{
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < 4; ++k) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
  return value;
}

std::uint64_t getU64(std::string_view bytes, std::size_t at)
{
  std::uint64_t value = 0;
  // Each byte is widened before it is shifted, since shifts go up to 56 and would not fit a 32-bit
  // type.
  for (std::size_t k = 0; k < 8; ++k) value |= std::uint64_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
  return value;
}

// These overloads let one template serve both kinds of element. Values travel as bit patterns, so
// floats come back exactly and -1 passes through as 0xffffffff.
std::uint32_t bitsOf(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }
void fromBits(std::uint32_t bits, std::int32_t& value) { value = static_cast<std::int32_t>(bits); }
void fromBits(std::uint32_t bits, float& value) { value = std::bit_cast<float>(bits); }

template <class T>
void putElements(std::string& out, const std::vector<StoredElement<T>>& elements)
{
  for (const StoredElement<T>& element : elements) {
    putU32(out, element.index);
    putU32(out, bitsOf(element.value));
  }
}

// Reads one array's elements and checks what can be told of each element alone and of its predecessor.
template <class T, class CheckValue>
bool getElements(std::string_view bytes, std::size_t& at, std::uint32_t count, std::uint32_t baseCount,
                 const char* name, CheckValue checkValue, std::vector<StoredElement<T>>& elements, std::string& error)
{
  // decodeBinding has already compared count with the size of the file, so neither this allocation
  // nor the reads below can go past what the file holds.
  elements.resize(count);
  // at belongs to the caller and ends just past this array, where the next call begins.
  for (std::uint32_t k = 0; k < count; ++k, at += kElementSize) {
    StoredElement<T>& element = elements[k];
    element.index = getU32(bytes, at);
    fromBits(getU32(bytes, at + 4), element.value);
    const auto fail = [&](const std::string& reason) {
      error = std::string(name) + " element " + std::to_string(k) + ": " + reason;
      return false;
    };
    // Indices must rise strictly, so each vertex appears at most once in an array: 2, 5, 5 fails
    // at element 2.
    if (k > 0 && element.index <= elements[k - 1].index)
      return fail("logical index " + std::to_string(element.index) + " does not follow " +
                  std::to_string(elements[k - 1].index));
    if (element.index >= baseCount)
      return fail("logical index " + std::to_string(element.index) + " is not below the base vertex count " +
                  std::to_string(baseCount));
    // An empty reason means that the value is accepted.
    if (std::string reason = checkValue(element.value); !reason.empty()) return fail(reason);
  }
  return true;
}

}  // namespace

// Writes the elements as they come, without checking them. They must already be in rising index
// order and within the counts, or decodeBinding will refuse the result.
std::string encodeBinding(const StoredBinding& binding)
{
  const std::array<std::size_t, kArrayCount> counts = {binding.pointsA.size(),  binding.pointsB.size(),
                                                       binding.pointsC.size(),  binding.weightsA.size(),
                                                       binding.weightsB.size(), binding.weightsC.size()};
  std::size_t elements = 0;
  for (const std::size_t count : counts) elements += count;

  std::string out;
  // The exact final size: two elements in all give 52 + 16 + 8 = 76 bytes.
  out.reserve(kHeaderSize + elements * kElementSize + kChecksumSize);
  out.append(kMagic);
  putU32(out, kVersion);
  putU32(out, binding.baseCount);
  putU32(out, binding.targetCount);
  for (const std::size_t count : counts) putU32(out, static_cast<std::uint32_t>(count));
  putU64(out, binding.meshKey);
  putElements(out, binding.pointsA);
  putElements(out, binding.pointsB);
  putElements(out, binding.pointsC);
  putElements(out, binding.weightsA);
  putElements(out, binding.weightsB);
  putElements(out, binding.weightsC);
  // The hash is computed before putU64 appends anything, so it covers every byte ahead of itself.
  putU64(out, fnv1a64(out));
  return out;
}

bool decodeBinding(std::string_view bytes, StoredBinding& out, std::string& error)
{
  // Both sides are cut to the shorter length, so a file that stops inside the magic, such as
  // "QUIL", is reported below as truncated and not as some other kind of file.
  if (bytes.substr(0, kMagic.size()) != kMagic.substr(0, bytes.size())) {
    error = "not a binding file (it does not begin with QUILBIND)";
    return false;
  }
  // The version is judged before the size, because the header size checked next is that of this
  // version only.
  if (bytes.size() >= kMagic.size() + 4) {
    if (const std::uint32_t version = getU32(bytes, kMagic.size()); version != kVersion) {
      error = "binding format version " + std::to_string(version) + "; this build reads version " +
              std::to_string(kVersion);
      return false;
    }
  }
  if (bytes.size() < kHeaderSize + kChecksumSize) {
    error = "binding file truncated: " + std::to_string(bytes.size()) + " bytes, less than its header";
    return false;
  }

  StoredBinding binding;
  binding.baseCount = getU32(bytes, kMagic.size() + 4);
  binding.targetCount = getU32(bytes, kMagic.size() + 8);
  // Byte 8 + 12 + 24 = 44, right after the six lengths; its 8 bytes end the header at 52.
  binding.meshKey = getU64(bytes, kMagic.size() + 12 + 4 * kArrayCount);
  // Every declared count is checked against the bytes left before anything is allocated for it.
  std::array<std::uint32_t, kArrayCount> counts{};
  // Cannot wrap below zero, since the size was checked above.
  std::uint64_t room = bytes.size() - kHeaderSize - kChecksumSize;
  for (std::size_t k = 0; k < kArrayCount; ++k) {
    counts[k] = getU32(bytes, kMagic.size() + 12 + 4 * k);
    // Multiplied in 64 bits: a declared 0xffffffff elements would wrap around in 32 and seem to
    // fit.
    const std::uint64_t needed = std::uint64_t{counts[k]} * kElementSize;
    if (needed > room) {
      error = std::string("binding file truncated: ") + kArrayNames[k] + " declares " + std::to_string(counts[k]) +
              " elements, the file has room for " + std::to_string(room / kElementSize);
      return false;
    }
    room -= needed;
  }
  // The lengths must account for every byte, so data appended to a file is refused too.
  if (room != 0) {
    error = "binding file has " + std::to_string(room) + " bytes more than its counts declare";
    return false;
  }
  const std::size_t checksumAt = bytes.size() - kChecksumSize;
  // Comes after the lengths, so that a file cut short is called truncated and not just damaged.
  if (getU64(bytes, checksumAt) != fnv1a64(bytes.substr(0, checksumAt))) {
    error = "binding file damaged (checksum mismatch)";
    return false;
  }

  const std::uint32_t targetCount = binding.targetCount;
  // The upper bound is exclusive: with 10 target vertices, points 0 to 9 pass and -1 and 10 do
  // not.
  const auto checkPoint = [targetCount](std::int32_t point) {
    if (point >= 0 && static_cast<std::uint32_t>(point) < targetCount) return std::string();
    return "point " + std::to_string(point) + " is outside [0, " + std::to_string(targetCount) + ")";
  };
  const auto checkWeight = [](float weight) {
    return std::isfinite(weight) ? std::string() : std::string("weight is not finite");
  };
  std::size_t at = kHeaderSize;
  const std::uint32_t base = binding.baseCount;
  // The && chain stops at the first bad array, so error describes the earliest fault. The calls
  // must keep the order in which encodeBinding wrote the arrays, as at moves through the file with
  // them.
  const bool ok = getElements(bytes, at, counts[0], base, kArrayNames[0], checkPoint, binding.pointsA, error) &&
                  getElements(bytes, at, counts[1], base, kArrayNames[1], checkPoint, binding.pointsB, error) &&
                  getElements(bytes, at, counts[2], base, kArrayNames[2], checkPoint, binding.pointsC, error) &&
                  getElements(bytes, at, counts[3], base, kArrayNames[3], checkWeight, binding.weightsA, error) &&
                  getElements(bytes, at, counts[4], base, kArrayNames[4], checkWeight, binding.weightsB, error) &&
                  getElements(bytes, at, counts[5], base, kArrayNames[5], checkWeight, binding.weightsC, error);
  if (!ok) return false;
  out = std::move(binding);
  return true;
}

bool checkBindingFits(const StoredBinding& binding, std::uint32_t baseCount, std::uint32_t targetCount,
                      std::string& error)
{
  // Compares the two vertex counts alone. The mesh key is not looked at here, so true does not
  // mean that the binding was made from these very meshes.
  if (binding.baseCount == baseCount && binding.targetCount == targetCount) return true;
  error = "binding made for " + std::to_string(binding.baseCount) + " base / " + std::to_string(binding.targetCount) +
          " target vertices, these meshes have " + std::to_string(baseCount) + " base / " +
          std::to_string(targetCount) + " target vertices";
  return false;
}

}  // namespace quil::io
