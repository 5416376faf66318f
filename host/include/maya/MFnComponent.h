/*
 * Declares queries on a component object: its element count, whether it is complete or empty, and
 * its component type. Attaching and holding the object are left to MFnBase.
 */
#pragma once
#include <maya/MTypes.h>

#include <maya/MFn.h>
#include <maya/MFnBase.h>
#include <maya/MStatus.h>

QUIL_API_NAMESPACE_OPEN

class MObject;

/// Function set on a component: some elements of a geometry, or all of them.
class MFnComponent : public MFnBase {
 public:
  MFnComponent();
  MFnComponent(MObject& object, MStatus* ReturnStatus = nullptr);
  MFnComponent(const MObject& object, MStatus* ReturnStatus = nullptr);
#if MAYA_API_VERSION >= 20240000
  ~MFnComponent() override;
#else
  virtual ~MFnComponent();
#endif
  // The base attaches by this type, so it decides which objects the set accepts.
  MFn::Type type() const override;
  int elementCount(MStatus* ReturnStatus = nullptr) const;
  bool isComplete(MStatus* ReturnStatus = nullptr) const;
  bool isEmpty(MStatus* ReturnStatus = nullptr) const;
  MFn::Type componentType(MStatus* ReturnStatus = nullptr) const;

 private:
  MFnComponent(const MFnComponent&) = delete;
  MFnComponent& operator=(const MFnComponent&) = delete;
};

QUIL_API_NAMESPACE_CLOSE
