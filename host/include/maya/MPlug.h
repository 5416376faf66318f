#pragma once
#include <cstdint>

#include "MDGContext.h"
#include "MIntArray.h"
#include "MObject.h"
#include "MStatus.h"
#include <maya/MTypes.h>
#if MAYA_API_VERSION >= 20240000
#include <maya/MDeprecate.h>

#define QUIL_PLUG_CONTEXT_DEPRECATION(type)                                                \
  "Use getValue(" type                                                                     \
  "&) to get the value in the current evaluation context. If needed, use MDGContextGuard " \
  "to switch the context."
#endif

namespace quilhost_detail {
class NodeRecord;
struct Attribute;
}  // namespace quilhost_detail

QUIL_API_NAMESPACE_OPEN

class MString;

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
#if MAYA_API_VERSION >= 20240000
  // The value in the current evaluation context; the context forms are kept for old plug-ins.
  MStatus getValue(bool& value) const;
  MStatus getValue(short& value) const;
  MStatus getValue(int& value) const;
  MStatus getValue(float& value) const;
  MStatus getValue(double& value) const;
  OPENMAYA_DEPRECATED(2018, QUIL_PLUG_CONTEXT_DEPRECATION("bool"))
  MStatus getValue(bool& value, MDGContext& ctx) const;
  OPENMAYA_DEPRECATED(2018, QUIL_PLUG_CONTEXT_DEPRECATION("short"))
  MStatus getValue(short& value, MDGContext& ctx) const;
  OPENMAYA_DEPRECATED(2018, QUIL_PLUG_CONTEXT_DEPRECATION("int"))
  MStatus getValue(int& value, MDGContext& ctx) const;
  OPENMAYA_DEPRECATED(2018, QUIL_PLUG_CONTEXT_DEPRECATION("float"))
  MStatus getValue(float& value, MDGContext& ctx) const;
  OPENMAYA_DEPRECATED(2018, QUIL_PLUG_CONTEXT_DEPRECATION("double"))
  MStatus getValue(double& value, MDGContext& ctx) const;
#else
  MStatus getValue(bool& value, MDGContext& ctx = MDGContext::fsNormal) const;
  MStatus getValue(short& value, MDGContext& ctx = MDGContext::fsNormal) const;
  MStatus getValue(int& value, MDGContext& ctx = MDGContext::fsNormal) const;
  MStatus getValue(float& value, MDGContext& ctx = MDGContext::fsNormal) const;
  MStatus getValue(double& value, MDGContext& ctx = MDGContext::fsNormal) const;
#endif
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

QUIL_API_NAMESPACE_CLOSE

#undef QUIL_PLUG_CONTEXT_DEPRECATION
