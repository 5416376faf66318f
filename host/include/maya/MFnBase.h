#pragma once
#include <maya/MTypes.h>

#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

QUIL_API_NAMESPACE_OPEN

/// Base of the function sets: the object a set is attached to. Not copied.
class MFnBase {
 public:
  MFnBase();
  virtual ~MFnBase();
  virtual MFn::Type type() const;
  bool hasObj(MFn::Type type) const;
  bool hasObj(const MObject& object) const;
  MObject object(MStatus* ReturnStatus = nullptr) const;
  virtual MStatus setObject(MObject& object);
  virtual MStatus setObject(const MObject& object);

 private:
  // Attaches to objects that have the function set's type().
  MObject object_;
  MFnBase(const MFnBase&) = delete;
  MFnBase& operator=(const MFnBase&) = delete;
  MFnBase* operator&() const = delete;
};

QUIL_API_NAMESPACE_CLOSE
