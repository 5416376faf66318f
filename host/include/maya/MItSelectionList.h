#pragma once
#include <maya/MTypes.h>

#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MSelectionList.h>
#include <maya/MStatus.h>

QUIL_API_NAMESPACE_OPEN

class MDagPath;

/// Walks the items of a selection list, optionally only those of one kind.
class MItSelectionList {
 public:
  MItSelectionList(const MSelectionList& list, MFn::Type = MFn::kInvalid, MStatus* ReturnStatus = nullptr);
  virtual ~MItSelectionList();
  bool isDone(MStatus* ReturnStatus = nullptr);
  MStatus next();
  MStatus reset();
  MStatus setFilter(MFn::Type filter);
  MStatus getDagPath(MDagPath& dagPath, MObject& component);
  MStatus getDagPath(MDagPath& dagPath);
  MStatus getDependNode(MObject& depNode);
  bool hasComponents(MStatus* ReturnStatus = nullptr) const;

 private:
  MItSelectionList(const MItSelectionList&) = delete;
  MItSelectionList& operator=(const MItSelectionList&) = delete;
  // Moves to the first item at or after index_ that passes the filter.
  void skipFiltered();
  MSelectionList list_;
  MFn::Type filter_ = MFn::kInvalid;
  unsigned int index_ = 0;
};

QUIL_API_NAMESPACE_CLOSE
