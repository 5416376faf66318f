/*
 * Names one attribute on one node, with an optional element index of its own and one of its
 * parent, and moves between arrays, elements, compounds and children by building new plugs. A
 * negative index means none, so the same attribute pointer can stand for a whole array or for one
 * element. Steps by logical index, child, parent or array do not read stored values; physical
 * indices, counts and index lists do, through holder. Connection queries use the host's link
 * lookups with the plug itself as the key.
 */
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MString.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::report;

using quilhost_detail::ArrayValue;
using quilhost_detail::Attribute;
using quilhost_detail::NodeRecord;
using quilhost_detail::Value;

namespace {
// The value that holds the plug's attribute: for a child of an array element, inside that element (made
// when asked to create it); null when the element does not exist.
Value* holder(NodeRecord* node, const Attribute* attribute, int64_t parentLogical, bool create) {
  if (!node || !attribute) return nullptr;
  const Attribute* parent = attribute->parent;
  if (!parent) return node->valueOf(attribute);
  Value* p = node->valueOf(parent);
  if (!p) return nullptr;
  const int child = parent->childIndex(attribute);
  if (parent->array) {
    // A child of an array has one value per element, so without the parent's index there is no
    // single value to return.
    if (parentLogical < 0) return nullptr;
    const auto logical = static_cast<uint32_t>(parentLogical);
    // The short circuit keeps plain lookups free of side effects: ensure runs only when the
    // element is missing and create is set.
    if (!p->array->has(logical) && !(create && p->array->ensure(logical))) return nullptr;
    p = &p->array->values[logical];
  }
  return &p->children[static_cast<size_t>(child)];
}
}  // namespace

MPlug::MPlug(const MObject& node, const MObject& attribute) {
  auto record = std::dynamic_pointer_cast<NodeRecord>(HostAccess::impl(node));
  if (!record || !attribute.hasFn(MFn::kAttribute)) return;
  auto* a = static_cast<const Attribute*>(HostAccess::impl(attribute).get());
  // The checks leave the plug null unless the attribute belongs to the node's type, so node_ and
  // attribute_ are set together or not at all.
  if (record->type->indexOf(a) < 0) return;
  node_ = record.get();
  attribute_ = a;
}

bool MPlug::isNull(MStatus* ReturnStatus) const {
  report(ReturnStatus, MStatus::kSuccess);
  return node_ == nullptr;
}

MObject MPlug::node(MStatus* ReturnStatus) const {
  report(ReturnStatus, node_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // The plug holds a raw pointer, so the owning handle comes from shared_from_this; the record
  // must still be alive at this call.
  return node_ ? HostAccess::object(node_->shared_from_this()) : MObject();
}

MObject MPlug::attribute(MStatus* ReturnStatus) const {
  report(ReturnStatus, attribute_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return attribute_ ? HostAccess::object(const_cast<Attribute*>(attribute_)->shared_from_this()) : MObject();
}

MString MPlug::partialName() const {
  if (!attribute_) return MString();
  std::string n;
  // Appended piece by piece: GCC 12 reports a false -Wrestrict on a temporary "[" + ... at -O2 and above.
  if (attribute_->parent) {
    n += attribute_->parent->longName;
    // The parent index is written only for a child reached through an array element. With parent p
    // at index 2 and attribute w at index 5 the result is p[2].w[5]; without indices it is p.w.
    if (parentLogical_ >= 0) {
      n += '[';
      n += std::to_string(parentLogical_);
      n += ']';
    }
    n += '.';
  }
  n += attribute_->longName;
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

bool MPlug::isCompound(MStatus* ReturnStatus) const {
  report(ReturnStatus, attribute_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // An array of compounds is not itself compound: its children are reached through an element.
  return attribute_ && attribute_->kind == Attribute::Kind::Compound && !isArray();
}

bool MPlug::isChild(MStatus* ReturnStatus) const {
  report(ReturnStatus, attribute_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return attribute_ && attribute_->parent != nullptr;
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
  // shouldFail can make this call fail for an attribute's long name. The false returned then does
  // not mean unconnected, so callers need the status.
  if (quilhost_detail::shouldFail(quilhost::HostCall::IsConnected, attribute_->longName)) {
    report(ReturnStatus, MStatus::kFailure);
    return false;
  }
  report(ReturnStatus, MStatus::kSuccess);
  // A name recorded in the node's connections counts as connected even when no plug is linked to
  // it.
  return node_->connections.count(partialName().asChar()) > 0 || isSource() || isDestination();
}

bool MPlug::isSource(MStatus* ReturnStatus) const {
  report(ReturnStatus, node_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return node_ && !quilhost_detail::destinationsOf(*this).empty();
}

bool MPlug::isDestination(MStatus* ReturnStatus) const {
  report(ReturnStatus, node_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return node_ && quilhost_detail::sourceOf(*this) != nullptr;
}

bool MPlug::connectedTo(MPlugArray& array, bool asDst, bool asSrc, MStatus* ReturnStatus) const {
  array.clear();
  if (!node_) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return false;
  }
  if (asDst) {
    // The source goes in before the destinations, so with both flags set it is at index 0 when
    // there is one.
    if (const MPlug* source = quilhost_detail::sourceOf(*this)) array.append(*source);
  }
  if (asSrc) {
    for (const MPlug& d : quilhost_detail::destinationsOf(*this)) array.append(d);
  }
  report(ReturnStatus, MStatus::kSuccess);
  return array.length() > 0;
}

unsigned int MPlug::numElements(MStatus* ReturnStatus) const {
  Value* v = isArray() ? holder(node_, attribute_, parentLogical_, false) : nullptr;
  // A missing value is an error only for a top-level array. An array inside a parent element that
  // does not exist counts as 0 elements with success. The isArray test also guards the use of
  // attribute_.
  if (!isArray() || (!v && attribute_->parent == nullptr)) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return 0;
  }
  report(ReturnStatus, MStatus::kSuccess);
  return v ? v->array->count : 0u;
}

MPlug MPlug::elementByLogicalIndex(unsigned int logicalIndex, MStatus* ReturnStatus) const {
  if (!node_ || !attribute_ || !attribute_->array || logical_ >= 0) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MPlug();
  }
  report(ReturnStatus, MStatus::kSuccess);
  MPlug element(*this);
  // The element need not exist: the plug is made without looking at the stored values or creating
  // one.
  element.logical_ = logicalIndex;
  return element;
}

MPlug MPlug::elementByPhysicalIndex(unsigned int physicalIndex, MStatus* ReturnStatus) const {
  Value* v = isArray() ? holder(node_, attribute_, parentLogical_, false) : nullptr;
  uint32_t logical = 0;
  // The physical index counts existing elements only. If 2 and 7 exist, physical index 1 becomes
  // logical index 7.
  if (!v || !v->array->logicalAt(physicalIndex, logical)) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MPlug();
  }
  return elementByLogicalIndex(logical, ReturnStatus);
}

MPlug MPlug::operator[](unsigned int physicalIndex) const { return elementByPhysicalIndex(physicalIndex); }

unsigned int MPlug::getExistingArrayAttributeIndices(MIntArray& indices, MStatus* ReturnStatus) {
  indices.clear();
  if (!node_ || !isArray()) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return 0;
  }
  if (Value* v = holder(node_, attribute_, parentLogical_, false)) {
    // Filled in place: a stored binding's arrays have a million elements.
    const ArrayValue& a = *v->array;
    auto& out = HostAccess::storage(indices);
    // count sizes the output and the loop stops once it is full; the final resize trims it if
    // fewer were found. Elements 7 and 2 come out as 2, 7, in ascending order.
    out.resize(a.count);
    size_t n = 0;
    for (uint32_t i = 0; i < a.present.size() && n < out.size(); ++i) {
      if (a.has(i)) out[n++] = static_cast<int>(i);
    }
    out.resize(n);
  }
  report(ReturnStatus, MStatus::kSuccess);
  return indices.length();
}

unsigned int MPlug::numChildren(MStatus* ReturnStatus) const {
  const bool compound = isCompound();
  report(ReturnStatus, compound ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return compound ? static_cast<unsigned int>(attribute_->children.size()) : 0u;
}

MPlug MPlug::child(unsigned int index, MStatus* ReturnStatus) const {
  if (!isCompound() || index >= attribute_->children.size()) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MPlug();
  }
  report(ReturnStatus, MStatus::kSuccess);
  // The plug's own index becomes the child's parent index: a child of p[3] gets parent index 3 and
  // no index of its own.
  return HostAccess::plug(node_, attribute_->children[index].get(), -1, logical_);
}

MPlug MPlug::child(MObject& attr, MStatus* ReturnStatus) const {
  const int index =
      isCompound() ? attribute_->childIndex(static_cast<const Attribute*>(HostAccess::impl(attr).get())) : -1;
  if (index < 0) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MPlug();
  }
  return child(static_cast<unsigned int>(index), ReturnStatus);
}

MPlug MPlug::parent(MStatus* ReturnStatus) const {
  if (!isChild()) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MPlug();
  }
  report(ReturnStatus, MStatus::kSuccess);
  // Reverses child: the remembered parent index becomes the parent plug's own, so a child of p[3]
  // leads back to p[3] and not to the whole array.
  return HostAccess::plug(node_, attribute_->parent, parentLogical_, -1);
}

MPlug MPlug::array(MStatus* ReturnStatus) const {
  if (!isElement()) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MPlug();
  }
  report(ReturnStatus, MStatus::kSuccess);
  // Drops only the element index and keeps the parent's, so p[2].w[5] leads to p[2].w.
  return HostAccess::plug(node_, attribute_, -1, parentLogical_);
}

bool MPlug::operator==(const MPlug& other) const {
  return node_ == other.node_ && attribute_ == other.attribute_ && logical_ == other.logical_ &&
         parentLogical_ == other.parentLogical_;
}
