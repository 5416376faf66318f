/*
 * Gives typed access to one attribute value through pointers to storage held elsewhere. Copying a
 * handle copies the pointers, not the value.
 */
#pragma once
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace quilhost_detail {
struct Attribute;
struct Value;
}  // namespace quilhost_detail
namespace quilhost {
class HostAccess;
}

QUIL_API_NAMESPACE_OPEN

class MPlug;

/// A handle on one attribute value in a node's data block.
class MDataHandle {
 public:
  MDataHandle() = default;
  float asFloat() const;
  double asDouble() const;
  bool asBool() const;
  int asInt() const;
  short asShort() const;
  MObject asMesh() const;
  MObject data();
  MDataHandle child(const MObject& attribute);
  MDataHandle child(const MPlug& plug);
  // An unsigned int argument converts equally well to several of these overloads and is ambiguous;
  // cast it first.
  void set(bool value);
  void set(short value);
  void set(int value);
  void set(float value);
  void set(double value);
  MStatus set(const MObject& data);
  MStatus setMObject(const MObject& data) { return set(data); }
  void setClean() {}

 private:
  friend class quilhost::HostAccess;
  MDataHandle(quilhost_detail::Value* value, double* number, const quilhost_detail::Attribute* attribute)
      : value_(value), number_(number), attribute_(attribute) {}
  // Not owned: the handle must not outlive what these point to. A default handle has all three
  // null.
  quilhost_detail::Value* value_ = nullptr;
  double* number_ = nullptr;
  const quilhost_detail::Attribute* attribute_ = nullptr;
};

QUIL_API_NAMESPACE_CLOSE
