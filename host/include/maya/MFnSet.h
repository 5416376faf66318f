#pragma once
#include <maya/MTypes.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

QUIL_API_NAMESPACE_OPEN

class MDagPath;
class MPlug;
class MSelectionList;

/// Function set on a set: here a deformer's set of members.
class MFnSet : public MFnDependencyNode {
 public:
  MFnSet();
  MFnSet(MObject& object, MStatus* ReturnStatus = nullptr);
  MFnSet(const MObject& object, MStatus* ReturnStatus = nullptr);
#if MAYA_API_VERSION >= 20240000
  ~MFnSet() override;
#else
  virtual ~MFnSet();
#endif
  MFn::Type type() const override;
  /// The members as (shape path, vertex component) items; flatten expands nested sets.
  MStatus getMembers(MSelectionList& members, bool flatten) const;
  bool isMember(const MDagPath& object, const MObject& component = MObject::kNullObj,
                MStatus* ReturnStatus = nullptr) const;
  bool isMember(const MObject& object, MStatus* ReturnStatus = nullptr) const;
  bool isMember(const MPlug& plug, MStatus* ReturnStatus = nullptr) const;

 private:
  MFnSet(const MFnSet&) = delete;
  MFnSet& operator=(const MFnSet&) = delete;
};

QUIL_API_NAMESPACE_CLOSE
