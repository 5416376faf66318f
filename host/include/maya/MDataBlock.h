#pragma once
#include <maya/MArrayDataHandle.h>
#include <maya/MDataHandle.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace quilhost_detail {
class NodeRecord;
}
namespace quilhost {
class HostAccess;
}

QUIL_API_NAMESPACE_OPEN

/// A node's attribute values during one evaluation.
class MDataBlock {
 public:
  MDataHandle inputValue(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  MDataHandle outputValue(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  MArrayDataHandle inputArrayValue(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  MArrayDataHandle outputArrayValue(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  MStatus setClean(const MObject&) { return MStatus::kSuccess; }

 private:
  friend class quilhost::HostAccess;
  explicit MDataBlock(quilhost_detail::NodeRecord* node) : node_(node) {}
  quilhost_detail::NodeRecord* node_ = nullptr;
  // The painted weights of one input, found once per evaluation (the host's own lookup).
  mutable unsigned int weightsIndex_ = ~0u;
  mutable const void* weights_ = nullptr;
};

QUIL_API_NAMESPACE_CLOSE
