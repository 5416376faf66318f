#pragma once
#include "MArrayDataHandle.h"
#include "MDataHandle.h"
#include "MObject.h"
#include "MStatus.h"

namespace quilhost_detail {
class NodeRecord;
}

/// A node's attribute values during one evaluation.
class MDataBlock {
 public:
  MDataBlock() = default;
  MDataHandle inputValue(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  MDataHandle outputValue(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  MArrayDataHandle inputArrayValue(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  MArrayDataHandle outputArrayValue(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  MStatus setClean(const MObject&) { return MStatus::kSuccess; }

  /// The stand-in's own constructor, for host code.
  explicit MDataBlock(quilhost_detail::NodeRecord* node) : node_(node) {}
  quilhost_detail::NodeRecord* record() const { return node_; }
  /// The painted weights of one input, found once per evaluation (the host's own lookup).
  const void* paintedWeights(unsigned int multiIndex) const { return multiIndex == weightsIndex_ ? weights_ : nullptr; }
  void rememberPaintedWeights(unsigned int multiIndex, const void* weights) const {
    weightsIndex_ = multiIndex;
    weights_ = weights;
  }

 private:
  quilhost_detail::NodeRecord* node_ = nullptr;
  mutable unsigned int weightsIndex_ = ~0u;
  mutable const void* weights_ = nullptr;
};
