#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>

#include "hostModel.h"
#include "hostState.h"

using quilhost_detail::ArrayValue;

namespace {
MDataHandle elementHandle(ArrayValue* array, uint32_t logical) {
  if (array->attribute->numericElements()) {
    return MDataHandle(nullptr, &array->numbers[logical], array->attribute);
  }
  return MDataHandle(&array->values[logical], nullptr, array->attribute);
}

void report(MStatus* out, MStatus s) {
  if (out) *out = s;
}
}  // namespace

unsigned int MArrayDataHandle::elementCount(MStatus* ReturnStatus) const {
  report(ReturnStatus, array_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return array_ ? array_->count : 0u;
}

MStatus MArrayDataHandle::jumpToElement(unsigned int index) {
  if (!array_) return MStatus::kInvalidParameter;
  if (quilhost_detail::shouldFail(quilhost::HostCall::JumpToElement, array_->attribute->longName)) {
    return MStatus::kFailure;
  }
  if (!array_->has(index)) return MStatus::kInvalidParameter;
  logical_ = index;
  positioned_ = true;
  return MStatus::kSuccess;
}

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
  for (uint32_t i = logical_ + 1; i < array_->present.size(); ++i) {
    if (array_->present[i]) {
      logical_ = i;
      return MStatus::kSuccess;
    }
  }
  positioned_ = false;
  return MStatus::kFailure;
}

unsigned int MArrayDataHandle::elementIndex(MStatus* ReturnStatus) const {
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
  if (!array_->has(logical_)) {
    report(ReturnStatus, MStatus::kFailure);
    return MDataHandle();
  }
  report(ReturnStatus, MStatus::kSuccess);
  return elementHandle(array_, logical_);
}

MArrayDataBuilder MArrayDataHandle::builder(MStatus* ReturnStatus) {
  report(ReturnStatus, array_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return MArrayDataBuilder(array_, attribute_);
}

MStatus MArrayDataHandle::set(const MArrayDataBuilder& builder) {
  ArrayValue* source = builder.storage();
  if (!array_ || !source) return MStatus::kInvalidParameter;
  // The builder works on this array's own storage; setting it back costs nothing.
  if (source != array_) {
    if (source->attribute != array_->attribute) return MStatus::kInvalidParameter;
    *array_ = source->cloneArray();
  }
  return MStatus::kSuccess;
}

MDataHandle MArrayDataBuilder::addElement(unsigned int index, MStatus* ReturnStatus) {
  if (!array_ || !array_->ensure(index)) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MDataHandle();
  }
  report(ReturnStatus, MStatus::kSuccess);
  return elementHandle(array_, index);
}

MDataHandle MArrayDataBuilder::addLast(MStatus* ReturnStatus) {
  if (!array_) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MDataHandle();
  }
  return addElement(static_cast<unsigned int>(array_->present.size()), ReturnStatus);
}

MStatus MArrayDataBuilder::removeElement(unsigned int index) {
  if (!array_) return MStatus::kInvalidParameter;
  return array_->erase(index) ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

unsigned int MArrayDataBuilder::elementCount(MStatus* ReturnStatus) const {
  report(ReturnStatus, array_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return array_ ? array_->count : 0u;
}
