/*
 * Reads and writes one number or mesh through pointers to storage held elsewhere. When a handle
 * has a bare number pointer, that one is used for numbers ahead of the Value. Reads convert from
 * the stored double, while writes are first coerced to the attribute, so a number read back can
 * differ from the one set. An empty handle reads as 0 and ignores numbers written to it.
 */
#include <maya/MDataHandle.h>

#include <maya/MPlug.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"

using quilhost::HostAccess;

using quilhost_detail::Attribute;
using quilhost_detail::coerceNumber;

namespace {
double read(const quilhost_detail::Value* value, const double* number) {
  if (number) return *number;
  return value ? value->number : 0.0;
}
}  // namespace

float MDataHandle::asFloat() const { return static_cast<float>(read(value_, number_)); }
double MDataHandle::asDouble() const { return read(value_, number_); }
bool MDataHandle::asBool() const { return read(value_, number_) != 0.0; }
int MDataHandle::asInt() const { return quilhost_detail::toInt(read(value_, number_)); }
short MDataHandle::asShort() const { return quilhost_detail::toShort(read(value_, number_)); }

MObject MDataHandle::asMesh() const {
  if (!value_ || !value_->mesh) return MObject();
  return HostAccess::object(value_->mesh);
}

MObject MDataHandle::data() { return asMesh(); }

MDataHandle MDataHandle::child(const MPlug& plug) { return child(plug.attribute()); }

MDataHandle MDataHandle::child(const MObject& attribute) {
  if (!value_ || !attribute_) return MDataHandle();
  auto* child = static_cast<const Attribute*>(HostAccess::impl(attribute).get());
  // The child's position under the parent attribute is also its position among the stored values:
  // index 2 is value_->children[2]. An attribute that is no child, or a value with too few
  // children, gives an empty handle.
  int i = attribute_->childIndex(child);
  if (i < 0 || static_cast<size_t>(i) >= value_->children.size()) return MDataHandle();
  return HostAccess::dataHandle(&value_->children[static_cast<size_t>(i)], nullptr, child);
}

namespace {
void store(quilhost_detail::Value* value, double* number, const Attribute* attribute, double v) {
  // Without an attribute there is no type to coerce to, and the number is stored as it came.
  double stored = attribute ? coerceNumber(*attribute, v) : v;
  if (number) {
    *number = stored;
  } else if (value) {
    value->number = stored;
  }
}
}  // namespace

void MDataHandle::set(bool value) { store(value_, number_, attribute_, value ? 1.0 : 0.0); }
void MDataHandle::set(short value) { store(value_, number_, attribute_, value); }
void MDataHandle::set(int value) { store(value_, number_, attribute_, value); }
void MDataHandle::set(float value) { store(value_, number_, attribute_, static_cast<double>(value)); }
void MDataHandle::set(double value) { store(value_, number_, attribute_, value); }

MStatus MDataHandle::set(const MObject& data) {
  if (!value_) return MStatus::kInvalidParameter;
  // Null data is a valid way to clear the mesh. Data of another kind is refused further down and
  // leaves the stored mesh in place.
  if (data.isNull()) {
    value_->mesh.reset();
    return MStatus::kSuccess;
  }
  auto mesh = std::dynamic_pointer_cast<quilhost_detail::MeshData>(HostAccess::impl(data));
  if (!mesh) return MStatus::kInvalidParameter;
  // The mesh is shared with data and not cloned, so later edits through either are seen by both.
  value_->mesh = mesh;
  return MStatus::kSuccess;
}
