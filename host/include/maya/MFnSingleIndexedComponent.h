#pragma once
#include <maya/MTypes.h>

#include <maya/MFn.h>
#include <maya/MFnComponent.h>
#include <maya/MStatus.h>

QUIL_API_NAMESPACE_OPEN

class MIntArray;
class MObject;

/// Function set on a component of single indices, such as mesh vertices. A
/// complete component stands for every element 0 ... n-1.
class MFnSingleIndexedComponent : public MFnComponent {
 public:
  MFnSingleIndexedComponent();
  MFnSingleIndexedComponent(MObject& object, MStatus* ReturnStatus = nullptr);
  MFnSingleIndexedComponent(const MObject& object, MStatus* ReturnStatus = nullptr);
#if MAYA_API_VERSION >= 20240000
  ~MFnSingleIndexedComponent() override;
#else
  virtual ~MFnSingleIndexedComponent();
#endif
  MFn::Type type() const override;
  MObject create(MFn::Type compType, MStatus* ReturnStatus = nullptr);
  MStatus addElements(MIntArray& elements);
  MStatus addElement(int element);
  MStatus getElements(MIntArray& elements) const;
  int element(int index, MStatus* ReturnStatus = nullptr) const;
  MStatus getCompleteData(int& numElements) const;
  MStatus setCompleteData(int numElements);

 private:
  MFnSingleIndexedComponent(const MFnSingleIndexedComponent&) = delete;
  MFnSingleIndexedComponent& operator=(const MFnSingleIndexedComponent&) = delete;
};

QUIL_API_NAMESPACE_CLOSE
