/*
 * Creates typed and numeric attributes and reads or changes the flags, names and defaults of
 * existing ones. A create method also attaches the function set to the new attribute, so the flag
 * setters called after it apply to that attribute. The settings live in the Attribute record and
 * not in the function set, so what is set stays when the function set goes. With nothing attached,
 * setters return kInvalidParameter and getters return false, an empty string or kInvalid.
 */
#include <maya/MDGContext.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"

using quilhost::HostAccess;

using quilhost_detail::Attribute;

MDGContext MDGContext::fsNormal;

MFnAttribute::MFnAttribute(const MObject& attribute, MStatus* ReturnStatus) {
  MStatus s = setObject(attribute);
  if (ReturnStatus) *ReturnStatus = s;
}

MFnAttribute::~MFnAttribute() = default;

MStatus MFnAttribute::setObject(const MObject& attribute) {
  if (!attribute.hasFn(MFn::kAttribute)) {
    // A failed attach also lets go of the former attribute, so that later setters cannot change it
    // by mistake.
    object_ = MObject();
    return MStatus::kInvalidParameter;
  }
  object_ = attribute;
  return MStatus::kSuccess;
}

// Gives null when nothing is attached. The cast is unchecked and rests on object_ holding an
// attribute, which setObject and the create methods see to.
Attribute* MFnAttribute::attribute() const { return static_cast<Attribute*>(HostAccess::impl(object_).get()); }

#define QUIL_FLAG(setter, getter, field)       \
  MStatus MFnAttribute::setter(bool state) {   \
    Attribute* a = attribute();                \
    if (!a) return MStatus::kInvalidParameter; \
    a->field = state;                          \
    return MStatus::kSuccess;                  \
  }                                            \
  bool MFnAttribute::getter() const {          \
    Attribute* a = attribute();                \
    return a ? a->field : false;               \
  }

// Each use defines a setter and a getter for one field, with the arguments in that order.
// setCached and setIndexMatters are written out below because they come without a getter.
QUIL_FLAG(setReadable, isReadable, readable)
QUIL_FLAG(setWritable, isWritable, writable)
QUIL_FLAG(setConnectable, isConnectable, connectable)
QUIL_FLAG(setStorable, isStorable, storable)
QUIL_FLAG(setArray, isArray, array)
QUIL_FLAG(setKeyable, isKeyable, keyable)
QUIL_FLAG(setHidden, isHidden, hidden)
QUIL_FLAG(setUsesArrayDataBuilder, usesArrayDataBuilder, usesArrayDataBuilder)
#undef QUIL_FLAG

MStatus MFnAttribute::setCached(bool state) {
  Attribute* a = attribute();
  if (!a) return MStatus::kInvalidParameter;
  a->cached = state;
  return MStatus::kSuccess;
}

MStatus MFnAttribute::setIndexMatters(bool state) {
  Attribute* a = attribute();
  if (!a) return MStatus::kInvalidParameter;
  a->indexMatters = state;
  return MStatus::kSuccess;
}

MString MFnAttribute::name() const {
  Attribute* a = attribute();
  // No attribute and an attribute with an empty name give the same answer here.
  return a ? MString(a->longName.c_str()) : MString();
}

MString MFnAttribute::shortName() const {
  Attribute* a = attribute();
  return a ? MString(a->shortName.c_str()) : MString();
}

namespace {
// Builds an attribute even if a name is empty: the status is then kInvalidParameter, but the
// object is returned all the same. Callers of create must therefore check the status and not the
// object. out is always filled, so the create methods can set their own fields on it without a
// null check.
MObject makeAttribute(const MString& fullName, const MString& briefName, Attribute::Kind kind, MStatus* ReturnStatus,
                      std::shared_ptr<Attribute>& out) {
  out = std::make_shared<Attribute>();
  out->longName = fullName.asChar();
  out->shortName = briefName.asChar();
  out->kind = kind;
  MStatus s = (fullName.length() == 0 || briefName.length() == 0) ? MStatus::kInvalidParameter : MStatus::kSuccess;
  if (ReturnStatus) *ReturnStatus = s;
  return HostAccess::object(out);
}
}  // namespace

MFnTypedAttribute::MFnTypedAttribute(const MObject& attribute, MStatus* ReturnStatus)
    : MFnAttribute(attribute, ReturnStatus) {}
MFnTypedAttribute::~MFnTypedAttribute() = default;

MObject MFnTypedAttribute::create(const MString& fullName, const MString& briefName, MFnData::Type type,
                                  MObject defaultData, MStatus* ReturnStatus) {
  std::shared_ptr<Attribute> a;
  // Set directly and without setObject, so the function set moves to the new attribute whatever it
  // was attached to before.
  object_ = makeAttribute(fullName, briefName, Attribute::Kind::Typed, ReturnStatus, a);
  // The record keeps the type as a plain int; attrType casts it back.
  a->dataType = static_cast<int>(type);
  a->defaultData = HostAccess::impl(defaultData);
  return object_;
}

MStatus MFnTypedAttribute::getDefault(MObject& defaultValue) {
  Attribute* a = attribute();
  if (!a) return MStatus::kInvalidParameter;
  // Having no default is not an error: the caller gets a null object and success.
  defaultValue = a->defaultData ? HostAccess::object(a->defaultData) : MObject();
  return MStatus::kSuccess;
}

MFnData::Type MFnTypedAttribute::attrType(MStatus* ReturnStatus) const {
  Attribute* a = attribute();
  if (ReturnStatus) *ReturnStatus = a ? MStatus::kSuccess : MStatus::kInvalidParameter;
  return a ? static_cast<MFnData::Type>(a->dataType) : MFnData::kInvalid;
}

MFnNumericAttribute::MFnNumericAttribute(const MObject& attribute, MStatus* ReturnStatus)
    : MFnAttribute(attribute, ReturnStatus) {}
MFnNumericAttribute::~MFnNumericAttribute() = default;

MObject MFnNumericAttribute::create(const MString& fullName, const MString& briefName, MFnNumericData::Type unitType,
                                    double defaultValue, MStatus* ReturnStatus) {
  std::shared_ptr<Attribute> a;
  object_ = makeAttribute(fullName, briefName, Attribute::Kind::Numeric, ReturnStatus, a);
  a->numericType = static_cast<int>(unitType);
  // The default is kept as the double it came in, with no coercion to unitType. A default of 2.7
  // on an integer type is returned by getDefault as 2.7.
  a->defaultValue = defaultValue;
  return object_;
}

MFnNumericData::Type MFnNumericAttribute::unitType(MStatus* ReturnStatus) const {
  Attribute* a = attribute();
  if (ReturnStatus) *ReturnStatus = a ? MStatus::kSuccess : MStatus::kInvalidParameter;
  return a ? static_cast<MFnNumericData::Type>(a->numericType) : MFnNumericData::kInvalid;
}

MStatus MFnNumericAttribute::getDefault(double& value) const {
  Attribute* a = attribute();
  // value is left untouched on this path, so the caller must check the status before using it.
  if (!a) return MStatus::kInvalidParameter;
  value = a->defaultValue;
  return MStatus::kSuccess;
}
