#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <maya/MDataHandle.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace quilhost {
class HostAccess;
}
namespace quilhost_detail {
struct Attribute;
struct ArrayValue;
struct Value;

/// One element that a builder added or removed.
struct BuilderEntry {
  uint32_t logical = 0;
  bool removed = false;
  double number = 0.0;           // a numeric element's value
  std::unique_ptr<Value> value;  // any other element's value
};
}  // namespace quilhost_detail

QUIL_API_NAMESPACE_OPEN

class MArrayDataHandle;

/// Builds the elements of an array attribute. The stand-in's builder keeps a
/// journal of the elements it adds or removes; they become the attribute's
/// values only when MArrayDataHandle::set takes the builder back. An element's
/// data handle stays valid as long as its builder lives.
class MArrayDataBuilder {
 public:
  MArrayDataBuilder(const MArrayDataBuilder& other);
  MArrayDataBuilder& operator=(const MArrayDataBuilder& other);
  ~MArrayDataBuilder();
  MDataHandle addElement(unsigned int index, MStatus* ReturnStatus = nullptr);
  MDataHandle addLast(MStatus* ReturnStatus = nullptr);
  MStatus removeElement(unsigned int index);
  unsigned int elementCount(MStatus* ReturnStatus = nullptr) const;

 private:
  friend class MArrayDataHandle;
  friend class quilhost::HostAccess;
  // Only a handle makes builders, on its own array.
  MArrayDataBuilder(quilhost_detail::ArrayValue* array, const quilhost_detail::Attribute* attribute);
  quilhost_detail::BuilderEntry& entry(uint32_t k) const;
  quilhost_detail::BuilderEntry* find(uint32_t logical) const;
  /// A new entry for this logical index, holding the element as the array has it.
  quilhost_detail::BuilderEntry& push(uint32_t logical);
  MDataHandle handleOf(quilhost_detail::BuilderEntry& e) const;
  void copyFrom(const MArrayDataBuilder& other);
  /// Applies the journal to an array, in the order it was written.
  void commitTo(quilhost_detail::ArrayValue& array) const;

  quilhost_detail::ArrayValue* array_ = nullptr;
  const quilhost_detail::Attribute* attribute_ = nullptr;
  // Entry 0 lives in the builder, entries from 2^j to 2^(j+1) - 1 in chunk j:
  // no entry ever moves, and the usual builder of one element allocates nothing.
  mutable quilhost_detail::BuilderEntry first_;
  std::vector<std::unique_ptr<quilhost_detail::BuilderEntry[]>> chunks_;
  uint32_t size_ = 0;
  std::unique_ptr<std::unordered_map<uint32_t, uint32_t>> index_;  // logical index to entry, for long journals
};

QUIL_API_NAMESPACE_CLOSE
