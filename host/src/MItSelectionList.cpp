/*
 * Steps through a selection list and stops at the items whose node supports the filter type. The
 * constructor, next, reset and setFilter all end in skipFiltered, so between calls the index rests
 * on a matching item or at the end. getDagPath and getDependNode hand that index to the list,
 * which does the lookup.
 */
#include <maya/MDagPath.h>
#include <maya/MItSelectionList.h>
#include <quilhost/hostAccess.h>

#include "host/src/commandModel.h"

using quilhost::HostAccess;

MItSelectionList::MItSelectionList(const MSelectionList& list, MFn::Type filter, MStatus* ReturnStatus)
    : list_(list), filter_(filter) {
  skipFiltered();
  if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
}

MItSelectionList::~MItSelectionList() = default;

void MItSelectionList::skipFiltered() {
  // Does not move when the current item already matches, so next must step first. kInvalid lets
  // every item through; with another filter, an item with a null node is skipped.
  const auto& items = HostAccess::items(list_);
  while (index_ < items.size() && filter_ != MFn::kInvalid && !items[index_].node.hasFn(filter_)) ++index_;
}

bool MItSelectionList::isDone(MStatus* ReturnStatus) {
  if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
  return index_ >= list_.length();
}

MStatus MItSelectionList::next() {
  if (index_ >= list_.length()) return MStatus::kFailure;
  ++index_;
  skipFiltered();
  return MStatus::kSuccess;
}

MStatus MItSelectionList::reset() {
  index_ = 0;
  skipFiltered();
  return MStatus::kSuccess;
}

MStatus MItSelectionList::setFilter(MFn::Type filter) {
  filter_ = filter;
  return reset();
}

MStatus MItSelectionList::getDagPath(MDagPath& dagPath, MObject& component) {
  return list_.getDagPath(index_, dagPath, component);
}

MStatus MItSelectionList::getDagPath(MDagPath& dagPath) { return list_.getDagPath(index_, dagPath); }

MStatus MItSelectionList::getDependNode(MObject& depNode) { return list_.getDependNode(index_, depNode); }

bool MItSelectionList::hasComponents(MStatus* ReturnStatus) const {
  const auto& items = HostAccess::items(list_);
  if (ReturnStatus) *ReturnStatus = index_ < items.size() ? MStatus::kSuccess : MStatus::kFailure;
  return index_ < items.size() && !items[index_].component.isNull();
}
