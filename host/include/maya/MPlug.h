#pragma once
#include <cstdint>

#include "MDGContext.h"
#include "MIntArray.h"
#include "MObject.h"
#include "MStatus.h"

class MString;

namespace quilhost_detail {
class NodeRecord;
struct Attribute;
}  // namespace quilhost_detail

/// A plug: one attribute of one node, or one element of an array attribute.
class MPlug {
 public:
  MPlug() = default;
  MPlug(const MObject& node, const MObject& attribute);
  bool isNull() const { return node_ == nullptr; }
  MObject node(MStatus* ReturnStatus = nullptr) const;
  MObject attribute(MStatus* ReturnStatus = nullptr) const;
  MString name(MStatus* ReturnStatus = nullptr) const;
  MString partialName() const;
  bool isArray(MStatus* ReturnStatus = nullptr) const;
  bool isElement(MStatus* ReturnStatus = nullptr) const;
  unsigned int logicalIndex(MStatus* ReturnStatus = nullptr) const;
  bool isConnected(MStatus* ReturnStatus = nullptr) const;
  unsigned int numElements(MStatus* ReturnStatus = nullptr) const;
  MPlug elementByLogicalIndex(unsigned int logicalIndex, MStatus* ReturnStatus = nullptr) const;
  unsigned int getExistingArrayAttributeIndices(MIntArray& indices, MStatus* ReturnStatus = nullptr);
  MStatus getValue(bool& value, MDGContext& ctx = MDGContext::fsNormal) const;
  MStatus getValue(short& value, MDGContext& ctx = MDGContext::fsNormal) const;
  MStatus getValue(int& value, MDGContext& ctx = MDGContext::fsNormal) const;
  MStatus getValue(float& value, MDGContext& ctx = MDGContext::fsNormal) const;
  MStatus getValue(double& value, MDGContext& ctx = MDGContext::fsNormal) const;
  MStatus setValue(bool value);
  MStatus setValue(short value);
  MStatus setValue(int value);
  MStatus setValue(float value);
  MStatus setValue(double value);
  bool operator==(const MPlug& other) const;

 private:
  MStatus readNumber(double& value) const;
  MStatus writeNumber(double value);
  quilhost_detail::NodeRecord* node_ = nullptr;
  const quilhost_detail::Attribute* attribute_ = nullptr;
  int64_t logical_ = -1;
};
