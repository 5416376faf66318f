#pragma once
#include <cstdint>

#include <maya/MDGContext.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>
#if MAYA_API_VERSION >= 20240000
#include <maya/MDeprecate.h>

#define QUIL_PLUG_CONTEXT_DEPRECATION(type)                                                \
  "Use getValue(" type                                                                     \
  "&) to get the value in the current evaluation context. If needed, use MDGContextGuard " \
  "to switch the context."
#endif

namespace quilhost {
class HostAccess;
}
namespace quilhost_detail {
class NodeRecord;
struct Attribute;
}  // namespace quilhost_detail

QUIL_API_NAMESPACE_OPEN

class MString;
class MPlugArray;

/// A plug: one attribute of one node, or one element of an array attribute.
class MPlug {
 public:
  MPlug() = default;
  MPlug(const MObject& node, const MObject& attribute);
  bool isNull(MStatus* ReturnStatus = nullptr) const;
  MObject node(MStatus* ReturnStatus = nullptr) const;
  MObject attribute(MStatus* ReturnStatus = nullptr) const;
  MString name(MStatus* ReturnStatus = nullptr) const;
  MString partialName() const;
  bool isArray(MStatus* ReturnStatus = nullptr) const;
  bool isElement(MStatus* ReturnStatus = nullptr) const;
  unsigned int logicalIndex(MStatus* ReturnStatus = nullptr) const;
  bool isConnected(MStatus* ReturnStatus = nullptr) const;
  bool isSource(MStatus* ReturnStatus = nullptr) const;
  bool isDestination(MStatus* ReturnStatus = nullptr) const;
  bool isCompound(MStatus* ReturnStatus = nullptr) const;
  bool isChild(MStatus* ReturnStatus = nullptr) const;
  /// The plugs connected to this one: its source (asDst) and its destinations (asSrc).
  bool connectedTo(MPlugArray& array, bool asDst, bool asSrc, MStatus* ReturnStatus = nullptr) const;
  unsigned int numChildren(MStatus* ReturnStatus = nullptr) const;
  MPlug child(MObject& attr, MStatus* ReturnStatus = nullptr) const;
  MPlug child(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  MPlug parent(MStatus* ReturnStatus = nullptr) const;
  MPlug array(MStatus* ReturnStatus = nullptr) const;
  MPlug elementByPhysicalIndex(unsigned int physicalIndex, MStatus* ReturnStatus = nullptr) const;
  MPlug operator[](unsigned int physicalIndex) const;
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
#if MAYA_API_VERSION >= 20240000
  MObject asMObject(MStatus* ReturnStatus = nullptr) const;
  int asInt(MStatus* ReturnStatus = nullptr) const;
  float asFloat(MStatus* ReturnStatus = nullptr) const;
  double asDouble(MStatus* ReturnStatus = nullptr) const;
  bool asBool(MStatus* ReturnStatus = nullptr) const;
  MStatus getValue(MObject& value) const;
  MStatus setValue(const MObject& value);
  MStatus setMObject(const MObject& value);
#else
  /// A mesh plug's data; reading an output makes the host evaluate the node first.
  MObject asMObject(MDGContext& ctx = MDGContext::fsNormal, MStatus* ReturnStatus = nullptr) const;
  int asInt(MDGContext& ctx = MDGContext::fsNormal, MStatus* ReturnStatus = nullptr) const;
  float asFloat(MDGContext& ctx = MDGContext::fsNormal, MStatus* ReturnStatus = nullptr) const;
  double asDouble(MDGContext& ctx = MDGContext::fsNormal, MStatus* ReturnStatus = nullptr) const;
  bool asBool(MDGContext& ctx = MDGContext::fsNormal, MStatus* ReturnStatus = nullptr) const;
  MStatus getValue(MObject& value, MDGContext& ctx = MDGContext::fsNormal) const;
  MStatus setValue(MObject& value);
  MStatus setMObject(MObject& value);
#endif
  MStatus setInt(int value);
  MStatus setFloat(float value);
  MStatus setDouble(double value);
  MStatus setBool(bool value);
  MStatus setValue(bool value);
  MStatus setValue(short value);
  MStatus setValue(int value);
  MStatus setValue(float value);
  MStatus setValue(double value);
  bool operator==(const MPlug& other) const;

 private:
  friend class ::quilhost::HostAccess;
  MStatus readNumber(double& value) const;
  MStatus writeNumber(double value);
  quilhost_detail::NodeRecord* node_ = nullptr;
  const quilhost_detail::Attribute* attribute_ = nullptr;
  int64_t logical_ = -1;
  // The element of the parent array that a child plug belongs to, as in input[2].inputGeometry.
  int64_t parentLogical_ = -1;
};

QUIL_API_NAMESPACE_CLOSE

#undef QUIL_PLUG_CONTEXT_DEPRECATION
