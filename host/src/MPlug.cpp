#include <maya/MPlug.h>
#include <quilhost/hostAccess.h>

#include "hostModel.h"
#include "hostState.h"

using quilhost::HostAccess;

using quilhost_detail::ArrayValue;
using quilhost_detail::Attribute;
using quilhost_detail::NodeRecord;
using quilhost_detail::Value;

namespace {
void report(MStatus* out, MStatus s) {
  if (out) *out = s;
}
}  // namespace

MPlug::MPlug(const MObject& node, const MObject& attribute) {
  auto record = std::dynamic_pointer_cast<NodeRecord>(HostAccess::impl(node));
  if (!record || !attribute.hasFn(MFn::kAttribute)) return;
  auto* a = static_cast<const Attribute*>(HostAccess::impl(attribute).get());
  if (record->type->indexOf(a) < 0) return;
  node_ = record.get();
  attribute_ = a;
}

MObject MPlug::node(MStatus* ReturnStatus) const {
  report(ReturnStatus, node_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return node_ ? HostAccess::object(node_->shared_from_this()) : MObject();
}

MObject MPlug::attribute(MStatus* ReturnStatus) const {
  report(ReturnStatus, attribute_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return attribute_ ? HostAccess::object(const_cast<Attribute*>(attribute_)->shared_from_this()) : MObject();
}

MString MPlug::partialName() const {
  if (!attribute_) return MString();
  std::string n = attribute_->longName;
  // Appended piece by piece: GCC 12 reports a false -Wrestrict on a temporary "[" + ... at -O2 and above.
  if (logical_ >= 0) {
    n += '[';
    n += std::to_string(logical_);
    n += ']';
  }
  return MString(n.c_str());
}

MString MPlug::name(MStatus* ReturnStatus) const {
  report(ReturnStatus, node_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  if (!node_) return MString();
  return MString((node_->name + "." + partialName().asChar()).c_str());
}

bool MPlug::isArray(MStatus* ReturnStatus) const {
  report(ReturnStatus, attribute_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return attribute_ && attribute_->array && logical_ < 0;
}

bool MPlug::isElement(MStatus* ReturnStatus) const {
  report(ReturnStatus, attribute_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return logical_ >= 0;
}

unsigned int MPlug::logicalIndex(MStatus* ReturnStatus) const {
  report(ReturnStatus, logical_ >= 0 ? MStatus::kSuccess : MStatus::kFailure);
  return logical_ >= 0 ? static_cast<unsigned int>(logical_) : 0u;
}

bool MPlug::isConnected(MStatus* ReturnStatus) const {
  if (!node_) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return false;
  }
  if (quilhost_detail::shouldFail(quilhost::HostCall::IsConnected, attribute_->longName)) {
    report(ReturnStatus, MStatus::kFailure);
    return false;
  }
  report(ReturnStatus, MStatus::kSuccess);
  return node_->connections.count(partialName().asChar()) > 0;
}

unsigned int MPlug::numElements(MStatus* ReturnStatus) const {
  if (!node_ || !attribute_->array || logical_ >= 0) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return 0;
  }
  report(ReturnStatus, MStatus::kSuccess);
  return node_->valueOf(attribute_)->array->count;
}

MPlug MPlug::elementByLogicalIndex(unsigned int logicalIndex, MStatus* ReturnStatus) const {
  if (!node_ || !attribute_->array || logical_ >= 0) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MPlug();
  }
  report(ReturnStatus, MStatus::kSuccess);
  MPlug element(*this);
  element.logical_ = logicalIndex;
  return element;
}

unsigned int MPlug::getExistingArrayAttributeIndices(MIntArray& indices, MStatus* ReturnStatus) {
  indices.clear();
  if (!node_ || !attribute_->array || logical_ >= 0) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return 0;
  }
  for (uint32_t i : node_->valueOf(attribute_)->array->logicalIndices()) indices.append(static_cast<int>(i));
  report(ReturnStatus, MStatus::kSuccess);
  return indices.length();
}

MStatus MPlug::readNumber(double& value) const {
  if (!node_ || attribute_->kind != Attribute::Kind::Numeric) return MStatus::kInvalidParameter;
  Value* v = node_->valueOf(attribute_);
  if (attribute_->array) {
    if (logical_ < 0) return MStatus::kInvalidParameter;
    const ArrayValue& a = *v->array;
    // An element never set reads as the attribute's default.
    value =
        a.has(static_cast<uint32_t>(logical_)) ? a.numbers[static_cast<size_t>(logical_)] : attribute_->defaultValue;
    return MStatus::kSuccess;
  }
  value = v->number;
  return MStatus::kSuccess;
}

MStatus MPlug::writeNumber(double value) {
  if (!node_ || attribute_->kind != Attribute::Kind::Numeric) return MStatus::kInvalidParameter;
  Value* v = node_->valueOf(attribute_);
  double stored = quilhost_detail::coerceNumber(*attribute_, value);
  if (attribute_->array) {
    if (logical_ < 0) return MStatus::kInvalidParameter;
    if (!v->array->ensure(static_cast<uint32_t>(logical_))) return MStatus::kInvalidParameter;
    v->array->numbers[static_cast<size_t>(logical_)] = stored;
  } else {
    v->number = stored;
  }
  node_->markDirty(attribute_);
  return MStatus::kSuccess;
}

// From 20240000 on the value is read in the current context, and the context forms pass theirs on.
#if MAYA_API_VERSION >= 20240000
#define QUIL_PLUG_CONTEXT
#else
#define QUIL_PLUG_CONTEXT , MDGContext&
#endif

MStatus MPlug::getValue(bool& value QUIL_PLUG_CONTEXT) const {
  double d = 0;
  MStatus s = readNumber(d);
  value = d != 0.0;
  return s;
}
MStatus MPlug::getValue(short& value QUIL_PLUG_CONTEXT) const {
  double d = 0;
  MStatus s = readNumber(d);
  value = quilhost_detail::toShort(d);
  return s;
}
MStatus MPlug::getValue(int& value QUIL_PLUG_CONTEXT) const {
  double d = 0;
  MStatus s = readNumber(d);
  value = quilhost_detail::toInt(d);
  return s;
}
MStatus MPlug::getValue(float& value QUIL_PLUG_CONTEXT) const {
  double d = 0;
  MStatus s = readNumber(d);
  value = static_cast<float>(d);
  return s;
}
MStatus MPlug::getValue(double& value QUIL_PLUG_CONTEXT) const { return readNumber(value); }

#if MAYA_API_VERSION >= 20240000
MStatus MPlug::getValue(bool& value, MDGContext&) const { return getValue(value); }
MStatus MPlug::getValue(short& value, MDGContext&) const { return getValue(value); }
MStatus MPlug::getValue(int& value, MDGContext&) const { return getValue(value); }
MStatus MPlug::getValue(float& value, MDGContext&) const { return getValue(value); }
MStatus MPlug::getValue(double& value, MDGContext&) const { return getValue(value); }
#endif

MStatus MPlug::setValue(bool value) { return writeNumber(value ? 1.0 : 0.0); }
MStatus MPlug::setValue(short value) { return writeNumber(value); }
MStatus MPlug::setValue(int value) { return writeNumber(value); }
MStatus MPlug::setValue(float value) { return writeNumber(static_cast<double>(value)); }
MStatus MPlug::setValue(double value) { return writeNumber(value); }

bool MPlug::operator==(const MPlug& other) const {
  return node_ == other.node_ && attribute_ == other.attribute_ && logical_ == other.logical_;
}
