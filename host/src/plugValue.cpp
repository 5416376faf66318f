// Reading and writing a plug's value. A destination reads its source; a
// deformer's output is evaluated on demand.
#include <maya/MPlug.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::report;

using quilhost_detail::ArrayValue;
using quilhost_detail::Attribute;
using quilhost_detail::MeshData;
using quilhost_detail::NodeRecord;
using quilhost_detail::Value;

namespace {
// The value of a plug of one value: the element itself for an element plug; made when asked to create it.
struct Slot {
  Value* value = nullptr;    // the attribute's value, or the element of a non-numeric array
  double* number = nullptr;  // the element of a numeric array
};

// The value holding the plug's attribute (the whole array for an array attribute); for a child of an
// array element, inside that element, made when asked to create it.
Value* attributeValue(NodeRecord* node, const Attribute* attribute, int64_t parentLogical, bool create) {
  if (!node || !attribute) return nullptr;
  const Attribute* parent = attribute->parent;
  if (!parent) return node->valueOf(attribute);
  Value* p = node->valueOf(parent);
  if (p && parent->array) {
    const auto pl = static_cast<uint32_t>(parentLogical);
    p = parentLogical >= 0 && (p->array->has(pl) || (create && p->array->ensure(pl))) ? &p->array->values[pl] : nullptr;
  }
  return p ? &p->children[static_cast<size_t>(parent->childIndex(attribute))] : nullptr;
}

Slot slotOf(NodeRecord* node, const Attribute* attribute, int64_t logical, int64_t parentLogical, bool create) {
  Slot slot;
  Value* v = attributeValue(node, attribute, parentLogical, create);
  if (!v || !attribute->array) {
    slot.value = v;
    return slot;
  }
  if (logical < 0) return slot;
  const auto l = static_cast<uint32_t>(logical);
  if (!v->array->has(l) && !(create && v->array->ensure(l))) return slot;
  if (attribute->numericElements()) {
    slot.number = &v->array->numbers[l];
  } else {
    slot.value = &v->array->values[l];
  }
  return slot;
}

Slot slotOf(const MPlug& plug, bool create) {
  return slotOf(HostAccess::plugNode(plug), HostAccess::plugAttribute(plug), HostAccess::plugLogical(plug),
                HostAccess::plugParentLogical(plug), create);
}

quilhost_detail::ArrayValue* arrayOf(const MPlug& element) {
  const Attribute* a = HostAccess::plugAttribute(element);
  if (!a || !a->array || HostAccess::plugLogical(element) < 0) return nullptr;
  Value* v = attributeValue(HostAccess::plugNode(element), a, HostAccess::plugParentLogical(element), false);
  return v ? v->array.get() : nullptr;
}

bool isOutputGeometry(const MPlug& plug) {
  const Attribute* a = HostAccess::plugAttribute(plug);
  return a && a->longName == "outputGeometry" && !a->parent && HostAccess::plugLogical(plug) >= 0;
}
}  // namespace

namespace quilhost_detail {

void ensurePlug(const MPlug& plug) { slotOf(plug, true); }

ArrayValue* arrayValue(const MPlug& array, bool create) {
  const Attribute* a = HostAccess::plugAttribute(array);
  if (!a || !a->array) return nullptr;
  Value* v = attributeValue(HostAccess::plugNode(array), a, HostAccess::plugParentLogical(array), create);
  return v ? v->array.get() : nullptr;
}

bool elementExists(const MPlug& element) {
  ArrayValue* array = arrayOf(element);
  return array && array->has(static_cast<uint32_t>(HostAccess::plugLogical(element)));
}

bool removeElement(const MPlug& element, ElementCopy& saved) {
  ArrayValue* array = arrayOf(element);
  const auto logical = static_cast<uint32_t>(HostAccess::plugLogical(element));
  if (!array || !array->has(logical)) return false;
  saved.numeric = array->attribute->numericElements();
  if (saved.numeric) {
    saved.number = array->numbers[logical];
  } else {
    saved.value = std::make_shared<Value>(array->values[logical].clone());
  }
  array->erase(logical);
  HostAccess::plugNode(element)->markDirty(array->attribute);
  return true;
}

bool restoreElement(const MPlug& element, const ElementCopy& saved) {
  Slot slot = slotOf(element, true);
  if (saved.numeric && slot.number) {
    *slot.number = saved.number;
  } else if (!saved.numeric && slot.value && saved.value) {
    *slot.value = saved.value->clone();
  } else {
    return false;
  }
  HostAccess::plugNode(element)->markDirty(HostAccess::plugAttribute(element));
  return true;
}

std::shared_ptr<MeshData> storedMesh(const MPlug& plug) {
  Slot slot = slotOf(plug, false);
  return slot.value ? slot.value->mesh : nullptr;
}

bool setStoredMesh(const MPlug& plug, std::shared_ptr<MeshData> mesh) {
  Slot slot = slotOf(plug, true);
  if (!slot.value) return false;
  slot.value->mesh = std::move(mesh);
  HostAccess::plugNode(plug)->markDirty(HostAccess::plugAttribute(plug));
  return true;
}

/// The mesh a plug holds, following its connection upstream and evaluating a deformer's output first.
std::shared_ptr<MeshData> plugMesh(const MPlug& plug, MStatus& status) {
  status = MStatus::kSuccess;
  if (const MPlug* source = sourceOf(plug)) return plugMesh(*source, status);
  NodeRecord* node = HostAccess::plugNode(plug);
  const Attribute* a = HostAccess::plugAttribute(plug);
  if (!node || !a || !a->isMesh()) {
    status = MStatus::kInvalidParameter;
    return nullptr;
  }
  // A shape gives what reaches its inMesh, while something does.
  if (!node->transform.empty() && a->longName == "outMesh") {
    MPlug in = HostAccess::plug(node, node->type->find("inMesh"), -1, -1);
    if (sourceOf(in)) return plugMesh(in, status);
  }
  if (isOutputGeometry(plug) && hostState().evaluateOutput) {
    status = hostState().evaluateOutput(node, static_cast<unsigned int>(HostAccess::plugLogical(plug)));
    if (!status) return nullptr;
  }
  return storedMesh(plug);
}
}  // namespace quilhost_detail

MStatus MPlug::readNumber(double& value) const {
  if (const MPlug* source = quilhost_detail::sourceOf(*this)) return source->readNumber(value);
  if (!node_ || attribute_->kind != Attribute::Kind::Numeric) return MStatus::kInvalidParameter;
  if ((attribute_->array && logical_ < 0) || (attribute_->parent && attribute_->parent->array && parentLogical_ < 0))
    return MStatus::kInvalidParameter;
  Slot slot = slotOf(node_, attribute_, logical_, parentLogical_, false);
  // An element never set reads as the attribute's default.
  value = slot.number ? *slot.number : slot.value ? slot.value->number : attribute_->defaultValue;
  return MStatus::kSuccess;
}

MStatus MPlug::writeNumber(double value) {
  if (!node_ || attribute_->kind != Attribute::Kind::Numeric) return MStatus::kInvalidParameter;
  // A plug fed by a connection takes its value from there.
  if (quilhost_detail::sourceOf(*this)) return MStatus::kFailure;
  Slot slot = slotOf(node_, attribute_, logical_, parentLogical_, true);
  const double stored = quilhost_detail::coerceNumber(*attribute_, value);
  if (slot.number) {
    *slot.number = stored;
  } else if (slot.value) {
    slot.value->number = stored;
  } else {
    return MStatus::kInvalidParameter;
  }
  node_->markDirty(attribute_);
  return MStatus::kSuccess;
}

#if MAYA_API_VERSION >= 20240000
#define QUIL_CONTEXT_PARAM
#else
#define QUIL_CONTEXT_PARAM MDGContext&,
#endif

MObject MPlug::asMObject(QUIL_CONTEXT_PARAM MStatus* ReturnStatus) const {
  MStatus s;
  auto mesh = quilhost_detail::plugMesh(*this, s);
  report(ReturnStatus, s);
  return mesh ? HostAccess::object(mesh) : MObject();
}

int MPlug::asInt(QUIL_CONTEXT_PARAM MStatus* ReturnStatus) const {
  double d = 0;
  report(ReturnStatus, readNumber(d));
  return quilhost_detail::toInt(d);
}
float MPlug::asFloat(QUIL_CONTEXT_PARAM MStatus* ReturnStatus) const {
  double d = 0;
  report(ReturnStatus, readNumber(d));
  return static_cast<float>(d);
}
double MPlug::asDouble(QUIL_CONTEXT_PARAM MStatus* ReturnStatus) const {
  double d = 0;
  report(ReturnStatus, readNumber(d));
  return d;
}
bool MPlug::asBool(QUIL_CONTEXT_PARAM MStatus* ReturnStatus) const {
  double d = 0;
  report(ReturnStatus, readNumber(d));
  return d != 0.0;
}

#if MAYA_API_VERSION >= 20240000
MStatus MPlug::getValue(MObject& value) const {
#else
MStatus MPlug::getValue(MObject& value, MDGContext&) const {
#endif
  MStatus s;
  auto mesh = quilhost_detail::plugMesh(*this, s);
  value = mesh ? HostAccess::object(mesh) : MObject();
  return s;
}

#if MAYA_API_VERSION >= 20240000
MStatus MPlug::setValue(const MObject& value) { return setMObject(value); }
MStatus MPlug::setMObject(const MObject& value) {
#else
MStatus MPlug::setValue(MObject& value) { return setMObject(value); }
MStatus MPlug::setMObject(MObject& value) {
#endif
  auto mesh = std::dynamic_pointer_cast<MeshData>(HostAccess::impl(value));
  if (!node_ || !attribute_->isMesh() || !mesh || quilhost_detail::sourceOf(*this)) return MStatus::kInvalidParameter;
  Slot slot = slotOf(node_, attribute_, logical_, parentLogical_, true);
  if (!slot.value) return MStatus::kInvalidParameter;
  slot.value->mesh = mesh->clone();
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
#undef QUIL_PLUG_CONTEXT

MStatus MPlug::setInt(int value) { return writeNumber(value); }
MStatus MPlug::setFloat(float value) { return writeNumber(static_cast<double>(value)); }
MStatus MPlug::setDouble(double value) { return writeNumber(value); }
MStatus MPlug::setBool(bool value) { return writeNumber(value ? 1.0 : 0.0); }
MStatus MPlug::setValue(bool value) { return writeNumber(value ? 1.0 : 0.0); }
MStatus MPlug::setValue(short value) { return writeNumber(value); }
MStatus MPlug::setValue(int value) { return writeNumber(value); }
MStatus MPlug::setValue(float value) { return writeNumber(static_cast<double>(value)); }
MStatus MPlug::setValue(double value) { return writeNumber(value); }
