#pragma once
#include "MDataHandle.h"
#include "MStatus.h"

namespace quilhost_detail {
struct Attribute;
struct ArrayValue;
}

/// Builds the elements of an array attribute. The stand-in's builder works on
/// the attribute's own storage, so fetching one, adding an element and setting
/// it back cost O(1).
class MArrayDataBuilder {
 public:
  MArrayDataBuilder() = default;
  MDataHandle addElement(unsigned int index, MStatus* ReturnStatus = nullptr);
  MDataHandle addLast(MStatus* ReturnStatus = nullptr);
  MStatus removeElement(unsigned int index);
  unsigned int elementCount(MStatus* ReturnStatus = nullptr) const;

  /// The stand-in's own constructor, for host code.
  MArrayDataBuilder(quilhost_detail::ArrayValue* array, const quilhost_detail::Attribute* attribute)
      : array_(array), attribute_(attribute) {}
  quilhost_detail::ArrayValue* storage() const { return array_; }

 private:
  quilhost_detail::ArrayValue* array_ = nullptr;
  const quilhost_detail::Attribute* attribute_ = nullptr;
};
