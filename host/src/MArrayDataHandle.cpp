#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::report;

using quilhost_detail::ArrayValue;
using quilhost_detail::BuilderEntry;
using quilhost_detail::Value;

namespace {
MDataHandle elementHandle(ArrayValue* array, uint32_t logical) {
  if (array->attribute->numericElements()) {
    return HostAccess::dataHandle(nullptr, &array->numbers[logical], array->attribute);
  }
  return HostAccess::dataHandle(&array->values[logical], nullptr, array->attribute);
}

}  // namespace

MArrayDataHandle::MArrayDataHandle(const MDataHandle& in) {
  Value* v = HostAccess::value(in);
  if (v && v->array) {
    array_ = v->array.get();
    attribute_ = HostAccess::attribute(in);
  }
}

unsigned int MArrayDataHandle::elementCount(MStatus* ReturnStatus) {
  report(ReturnStatus, array_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return array_ ? array_->count : 0u;
}

MStatus MArrayDataHandle::jumpToElement(unsigned int index) {
  if (!array_) return MStatus::kInvalidParameter;
  if (quilhost_detail::shouldFail(quilhost::HostCall::JumpToElement, array_->attribute->longName)) {
    return MStatus::kFailure;
  }
  // A refused jump leaves the earlier position as it was.
  if (!array_->has(index)) return MStatus::kInvalidParameter;
  logical_ = index;
  positioned_ = true;
  return MStatus::kSuccess;
}

// Counts only present elements: with elements at logical 2 and 7, position 1 lands on 7.
MStatus MArrayDataHandle::jumpToArrayElement(unsigned int position) {
  if (!array_) return MStatus::kInvalidParameter;
  uint32_t logical = 0;
  if (!array_->logicalAt(position, logical)) return MStatus::kInvalidParameter;
  logical_ = logical;
  positioned_ = true;
  return MStatus::kSuccess;
}

MStatus MArrayDataHandle::next() {
  if (!array_ || !positioned_) return MStatus::kFailure;
  // Steps over gaps: from 2, with 7 the next element present, the loop passes 3 to 6 and stops at
  // 7.
  for (uint32_t i = logical_ + 1; i < array_->present.size(); ++i) {
    if (array_->present[i]) {
      logical_ = i;
      return MStatus::kSuccess;
    }
  }
  // Past the last element the handle loses its position, so a later outputValue starts again at
  // the first element.
  positioned_ = false;
  return MStatus::kFailure;
}

unsigned int MArrayDataHandle::elementIndex(MStatus* ReturnStatus) {
  report(ReturnStatus, positioned_ ? MStatus::kSuccess : MStatus::kFailure);
  return logical_;
}

MDataHandle MArrayDataHandle::inputValue(MStatus* ReturnStatus) { return outputValue(ReturnStatus); }

MDataHandle MArrayDataHandle::outputValue(MStatus* ReturnStatus) {
  if (!array_) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MDataHandle();
  }
  if (!positioned_) {
    // An unpositioned handle stands on its first element, as the host's does.
    uint32_t first = 0;
    if (!array_->logicalAt(0, first)) {
      report(ReturnStatus, MStatus::kFailure);
      return MDataHandle();
    }
    logical_ = first;
    positioned_ = true;
  }
  // The element may have been erased since the handle was positioned, for instance by set with a
  // builder that removed it.
  if (!array_->has(logical_)) {
    report(ReturnStatus, MStatus::kFailure);
    return MDataHandle();
  }
  report(ReturnStatus, MStatus::kSuccess);
  return elementHandle(array_, logical_);
}

MArrayDataBuilder MArrayDataHandle::builder(MStatus* ReturnStatus) {
  // As in the host, only an attribute made with setUsesArrayDataBuilder(true) gives a builder;
  // any other gives one that builds nothing.
  if (!array_ || !attribute_ || !attribute_->usesArrayDataBuilder) {
    report(ReturnStatus, array_ ? MStatus::kFailure : MStatus::kInvalidParameter);
    return MArrayDataBuilder(nullptr, attribute_);
  }
  report(ReturnStatus, MStatus::kSuccess);
  return MArrayDataBuilder(array_, attribute_);
}

MStatus MArrayDataHandle::set(MArrayDataBuilder& builder) {
  ArrayValue* source = builder.array_;
  if (!array_ || !source) return MStatus::kInvalidParameter;
  if (source != array_) {
    // A builder of another array of the same attribute brings that array's elements along.
    if (source->attribute != array_->attribute) return MStatus::kInvalidParameter;
    *array_ = source->cloneArray();
  }
  // Elements the journal doesn't mention keep their values, since only the recorded changes are
  // replayed.
  builder.commitTo(*array_);
  return MStatus::kSuccess;
}

MArrayDataBuilder::MArrayDataBuilder(ArrayValue* array, const quilhost_detail::Attribute* attribute)
    : array_(array), attribute_(attribute) {}

MArrayDataBuilder::MArrayDataBuilder(const MArrayDataBuilder& other) { copyFrom(other); }

MArrayDataBuilder& MArrayDataBuilder::operator=(const MArrayDataBuilder& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

MArrayDataBuilder::~MArrayDataBuilder() = default;

// The array pointer must be taken over first, because push reads the array to seed each entry. The
// seeded value is then overwritten with the other journal's, and non-numeric values are cloned so
// that the two builders share none.
void MArrayDataBuilder::copyFrom(const MArrayDataBuilder& other) {
  array_ = other.array_;
  attribute_ = other.attribute_;
  // Chunks already made are kept for the new journal.
  size_ = 0;
  if (index_) index_.reset();
  for (uint32_t k = 0; k < other.size_; ++k) {
    const BuilderEntry& from = other.entry(k);
    BuilderEntry& to = push(from.logical);
    to.removed = from.removed;
    to.number = from.number;
    to.value = from.value ? std::make_unique<Value>(from.value->clone()) : nullptr;
  }
}

// Entry 0 sits in the builder itself; chunk j holds the 2^j entries from 2^j on. For k = 5, j is 2
// and the slot is 5 - 4 = 1. Growth adds chunks and never moves entries, so handles given out
// earlier stay valid. Zero is handled apart because __builtin_clz(0) is undefined.
BuilderEntry& MArrayDataBuilder::entry(uint32_t k) const {
  if (k == 0) return first_;
  const uint32_t j = 31u - static_cast<uint32_t>(__builtin_clz(k));
  return chunks_[j][k - (1u << j)];
}

// Also returns entries marked removed, so callers must check that flag.
BuilderEntry* MArrayDataBuilder::find(uint32_t logical) const {
  if (index_) {
    auto it = index_->find(logical);
    return it == index_->end() ? nullptr : &entry(it->second);
  }
  for (uint32_t k = 0; k < size_; ++k) {
    if (entry(k).logical == logical) return &entry(k);
  }
  return nullptr;
}

// Needs a non-null array and an index not yet in the journal. The new entry starts with the
// array's current value, or the attribute's default when the element is absent, so adding an
// existing element doesn't reset it.
BuilderEntry& MArrayDataBuilder::push(uint32_t logical) {
  const uint32_t k = size_;
  if (k > 0) {
    const uint32_t j = 31u - static_cast<uint32_t>(__builtin_clz(k));
    if (j >= chunks_.size()) chunks_.push_back(std::make_unique<BuilderEntry[]>(size_t{1} << j));
  }
  ++size_;
  BuilderEntry& e = entry(k);
  e.logical = logical;
  e.removed = false;
  const quilhost_detail::Attribute& a = *array_->attribute;
  if (a.numericElements()) {
    e.number = array_->has(logical) ? array_->numbers[logical] : a.defaultValue;
    e.value.reset();
  } else {
    e.value = std::make_unique<Value>(array_->has(logical) ? array_->values[logical].clone()
                                                           : quilhost_detail::makeValue(a, true));
  }
  // A long journal looks its entries up by logical index.
  if (index_) {
    (*index_)[logical] = k;
  } else if (size_ > 16) {
    // Built once, when the 17th entry arrives, and kept up to date by later pushes; shorter
    // journals are searched in a line.
    index_ = std::make_unique<std::unordered_map<uint32_t, uint32_t>>();
    for (uint32_t i = 0; i < size_; ++i) (*index_)[entry(i).logical] = i;
  }
  return e;
}

MDataHandle MArrayDataBuilder::handleOf(BuilderEntry& e) const {
  if (e.value) return HostAccess::dataHandle(e.value.get(), nullptr, array_->attribute);
  return HostAccess::dataHandle(nullptr, &e.number, array_->attribute);
}

void MArrayDataBuilder::commitTo(ArrayValue& array) const {
  for (uint32_t k = 0; k < size_; ++k) {
    const BuilderEntry& e = entry(k);
    if (e.removed) {
      array.erase(e.logical);
      continue;
    }
    if (!array.ensure(e.logical)) continue;
    if (e.value) {
      // Cloned, not moved, so the builder keeps its journal and can be set again.
      array.values[e.logical] = e.value->clone();
    } else {
      array.numbers[e.logical] = e.number;
    }
  }
}

MDataHandle MArrayDataBuilder::addElement(unsigned int index, MStatus* ReturnStatus) {
  if (!array_ || index > ArrayValue::kMaxLogicalIndex) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MDataHandle();
  }
  // An index already in the journal gives back the same entry, with what was written to it so far.
  BuilderEntry* e = find(index);
  if (e && e->removed) {
    // Added again after a removal: a new element with the attribute's default.
    e->removed = false;
    const quilhost_detail::Attribute& a = *array_->attribute;
    if (e->value) {
      *e->value = quilhost_detail::makeValue(a, true);
    } else {
      e->number = a.defaultValue;
    }
  }
  if (!e) e = &push(index);
  report(ReturnStatus, MStatus::kSuccess);
  return handleOf(*e);
}

MDataHandle MArrayDataBuilder::addLast(MStatus* ReturnStatus) {
  if (!array_) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MDataHandle();
  }
  uint32_t next = 0;
  const std::vector<uint32_t> existing = array_->logicalIndices();
  if (!existing.empty()) next = existing.back() + 1;
  // Continues after the journal's live additions too: if the array ends at 4 and the journal added
  // 9, the new index is 10. If 9 was removed again it is 5.
  for (uint32_t k = 0; k < size_; ++k) {
    if (!entry(k).removed && entry(k).logical >= next) next = entry(k).logical + 1;
  }
  return addElement(next, ReturnStatus);
}

MStatus MArrayDataBuilder::removeElement(unsigned int index) {
  if (!array_) return MStatus::kInvalidParameter;
  BuilderEntry* e = find(index);
  if (e) {
    if (e->removed) return MStatus::kInvalidParameter;
    // The entry stays as a marker even if the array never held the element, so that commitTo
    // erases the index instead of writing it.
    e->removed = true;
    return MStatus::kSuccess;
  }
  if (!array_->has(index)) return MStatus::kInvalidParameter;
  push(index).removed = true;
  return MStatus::kSuccess;
}

unsigned int MArrayDataBuilder::elementCount(MStatus* ReturnStatus) const {
  report(ReturnStatus, array_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  if (!array_) return 0u;
  // Corrects the array's count by the journal: with elements 0, 1 and 2, removing 1, adding 5 and
  // changing 2 gives 3 - 1 + 1 = 3.
  unsigned int count = array_->count;
  for (uint32_t k = 0; k < size_; ++k) {
    const BuilderEntry& e = entry(k);
    const bool existing = array_->has(e.logical);
    if (e.removed && existing) --count;
    if (!e.removed && !existing) ++count;
  }
  return count;
}
