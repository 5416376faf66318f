#pragma once
#include "MObject.h"
#include "MStatus.h"

namespace quilhost_detail {
struct Attribute;
struct Value;
}  // namespace quilhost_detail

/// A handle on one attribute value in a node's data block.
class MDataHandle {
 public:
  MDataHandle() = default;
  bool isNull() const { return value_ == nullptr && number_ == nullptr; }
  float asFloat() const;
  double asDouble() const;
  bool asBool() const;
  int asInt() const;
  short asShort() const;
  MObject asMesh() const;
  MObject data() const;
  MDataHandle child(const MObject& attribute);
  void set(bool value);
  void set(short value);
  void set(int value);
  void set(float value);
  void set(double value);
  MStatus set(const MObject& data);
  MStatus setMObject(const MObject& data) { return set(data); }
  void setClean() {}

  /// The stand-in's own constructor, for host code.
  MDataHandle(quilhost_detail::Value* value, double* number, const quilhost_detail::Attribute* attribute)
      : value_(value), number_(number), attribute_(attribute) {}

 private:
  quilhost_detail::Value* value_ = nullptr;
  double* number_ = nullptr;
  const quilhost_detail::Attribute* attribute_ = nullptr;
};
