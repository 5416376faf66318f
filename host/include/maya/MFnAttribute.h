#pragma once
#include <memory>

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace quilhost_detail {
struct Attribute;
}

QUIL_API_NAMESPACE_OPEN

class MString;

/// Function set on an attribute: its flags. Each call applies to the attribute
/// the function set was last attached to or created.
class MFnAttribute {
 public:
  MFnAttribute() = default;
  explicit MFnAttribute(const MObject& attribute, MStatus* ReturnStatus = nullptr);
  virtual ~MFnAttribute();
  MStatus setObject(const MObject& attribute);
  MObject object() const { return object_; }

  MStatus setReadable(bool state);
  MStatus setWritable(bool state);
  MStatus setConnectable(bool state);
  MStatus setStorable(bool state);
  MStatus setCached(bool state);
  MStatus setArray(bool state);
  MStatus setIndexMatters(bool state);
  MStatus setKeyable(bool state);
  MStatus setHidden(bool state);
  MStatus setUsesArrayDataBuilder(bool state);

  bool isReadable() const;
  bool isWritable() const;
  bool isConnectable() const;
  bool isStorable() const;
  bool isArray() const;
  bool isKeyable() const;
  bool isHidden() const;
  bool usesArrayDataBuilder() const;
  MString name() const;
  MString shortName() const;

 protected:
  quilhost_detail::Attribute* attribute() const;

 private:
  // Function sets are neither copied nor addressed, as in the host.
  MFnAttribute(const MFnAttribute&) = delete;
  MFnAttribute& operator=(const MFnAttribute&) = delete;
  MFnAttribute* operator&() const = delete;

 protected:
  MObject object_;
};

QUIL_API_NAMESPACE_CLOSE
