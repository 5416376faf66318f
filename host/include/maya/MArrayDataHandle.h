#pragma once
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace quilhost_detail {
struct ArrayValue;
struct Attribute;
}  // namespace quilhost_detail
namespace quilhost {
class HostAccess;
}

QUIL_API_NAMESPACE_OPEN

class MArrayDataBuilder;
class MDataHandle;

/// A handle on the elements of an array attribute in a node's data block.
class MArrayDataHandle {
 public:
  /// A handle on the array a data handle holds.
  MArrayDataHandle(const MDataHandle& in);
  unsigned int elementCount(MStatus* ReturnStatus = nullptr);
  /// Moves to the element with this logical index; fails when there is none.
  MStatus jumpToElement(unsigned int index);
  /// Moves to the element at this position among the existing elements.
  MStatus jumpToArrayElement(unsigned int position);
  MStatus next();
  unsigned int elementIndex(MStatus* ReturnStatus = nullptr);
  MDataHandle inputValue(MStatus* ReturnStatus = nullptr);
  MDataHandle outputValue(MStatus* ReturnStatus = nullptr);
  MArrayDataBuilder builder(MStatus* ReturnStatus = nullptr);
  /// Makes the builder's elements the attribute's values.
  MStatus set(MArrayDataBuilder& builder);
  MStatus setAllClean() { return MStatus::kSuccess; }

 private:
  friend class quilhost::HostAccess;
  MArrayDataHandle() = default;
  MArrayDataHandle(quilhost_detail::ArrayValue* array, const quilhost_detail::Attribute* attribute)
      : array_(array), attribute_(attribute) {}
  quilhost_detail::ArrayValue* array_ = nullptr;
  const quilhost_detail::Attribute* attribute_ = nullptr;
  unsigned int logical_ = 0;
  bool positioned_ = false;
};

QUIL_API_NAMESPACE_CLOSE
