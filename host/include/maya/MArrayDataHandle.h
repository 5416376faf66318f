#pragma once
#include "MArrayDataBuilder.h"
#include "MDataHandle.h"
#include "MStatus.h"

/// A handle on the elements of an array attribute in a node's data block.
class MArrayDataHandle {
 public:
  MArrayDataHandle() = default;
  unsigned int elementCount(MStatus* ReturnStatus = nullptr) const;
  /// Moves to the element with this logical index; fails when there is none.
  MStatus jumpToElement(unsigned int index);
  /// Moves to the element at this position among the existing elements.
  MStatus jumpToArrayElement(unsigned int position);
  MStatus next();
  unsigned int elementIndex(MStatus* ReturnStatus = nullptr) const;
  MDataHandle inputValue(MStatus* ReturnStatus = nullptr);
  MDataHandle outputValue(MStatus* ReturnStatus = nullptr);
  MArrayDataBuilder builder(MStatus* ReturnStatus = nullptr);
  /// Makes the builder's elements the attribute's values.
  MStatus set(MArrayDataBuilder& builder);
  MStatus setAllClean() { return MStatus::kSuccess; }

  /// The stand-in's own constructor, for host code.
  MArrayDataHandle(quilhost_detail::ArrayValue* array, const quilhost_detail::Attribute* attribute)
      : array_(array), attribute_(attribute) {}

 private:
  quilhost_detail::ArrayValue* array_ = nullptr;
  const quilhost_detail::Attribute* attribute_ = nullptr;
  unsigned int logical_ = 0;
  bool positioned_ = false;
};
