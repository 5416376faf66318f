/*
 * Gives plug-ins the host's messages, command execution and active selection. Messages and
 * commands are emitted as host events; a command then runs and leaves its result in
 * hostState().result, from which the typed overloads convert it to the caller's type. That result
 * and the selection are shared state, so a result has to be read before another command runs.
 * Selections are copied in and out, so editing a fetched list changes nothing until it is set
 * again.
 */
#include <maya/MDoubleArray.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>
#include <quilhost/hostAccess.h>

#include "host/src/commandInstance.h"
#include "host/src/hostState.h"

using quilhost::HostAccess;
using quilhost::HostEvent;

namespace {
// Records the line, as the host's log shows every command it is given, then runs it.
MStatus run(const MString& command, bool displayEnabled, bool undoEnabled) {
  // Emitted before the failure check, so a command that is made to fail is still recorded.
  quilhost_detail::emit({HostEvent::Kind::Command, command.asChar(), 0, 0, {displayEnabled, undoEnabled}});
  if (quilhost_detail::shouldFail(quilhost::HostCall::ExecuteCommand)) return MStatus::kFailure;
  return quilhost_detail::runCommandLine(command.asChar(), undoEnabled);
}

template <class T>
MStatus runFor(const MString& command, T& result, bool displayEnabled, bool undoEnabled) {
  // On failure the caller's result is left untouched, and whatever the shared result holds is not
  // mistaken for this command's.
  MStatus s = run(command, displayEnabled, undoEnabled);
  if (!s) return s;
  // The conversion's status is returned, so the call can fail on a result of another type even
  // though the command itself ran and took effect.
  return quilhost_detail::readResult(quilhost_detail::hostState().result, result);
}
}  // namespace

void MGlobal::displayInfo(const MString& text) { quilhost_detail::emit({HostEvent::Kind::Info, text.asChar()}); }

void MGlobal::displayWarning(const MString& text) { quilhost_detail::emit({HostEvent::Kind::Warning, text.asChar()}); }

void MGlobal::displayError(const MString& text) { quilhost_detail::emit({HostEvent::Kind::Error, text.asChar()}); }

MStatus MGlobal::executeCommand(const MString& command, bool displayEnabled, bool undoEnabled) {
  return run(command, displayEnabled, undoEnabled);
}
MStatus MGlobal::executeCommand(const MString& command, int& result, bool displayEnabled, bool undoEnabled) {
  return runFor(command, result, displayEnabled, undoEnabled);
}
MStatus MGlobal::executeCommand(const MString& command, double& result, bool displayEnabled, bool undoEnabled) {
  return runFor(command, result, displayEnabled, undoEnabled);
}
MStatus MGlobal::executeCommand(const MString& command, MString& result, bool displayEnabled, bool undoEnabled) {
  return runFor(command, result, displayEnabled, undoEnabled);
}
MStatus MGlobal::executeCommand(const MString& command, MStringArray& result, bool displayEnabled, bool undoEnabled) {
  return runFor(command, result, displayEnabled, undoEnabled);
}
MStatus MGlobal::executeCommand(const MString& command, MIntArray& result, bool displayEnabled, bool undoEnabled) {
  return runFor(command, result, displayEnabled, undoEnabled);
}
MStatus MGlobal::executeCommand(const MString& command, MDoubleArray& result, bool displayEnabled, bool undoEnabled) {
  return runFor(command, result, displayEnabled, undoEnabled);
}

MString MGlobal::executeCommandStringResult(const MString& command, bool displayEnabled, bool undoEnabled,
                                            MStatus* ResultStatus) {
  MString text;
  MStatus s = run(command, displayEnabled, undoEnabled);
  // A command without a result, or with a list, gives empty text.
  if (s) quilhost_detail::readResult(quilhost_detail::hostState().result, text);
  if (ResultStatus) *ResultStatus = s;
  return text;
}

MStatus MGlobal::getActiveSelectionList(MSelectionList& dest, bool) {
  HostAccess::items(dest) = quilhost_detail::hostState().activeSelection;
  return MStatus::kSuccess;
}

MStatus MGlobal::setActiveSelectionList(const MSelectionList& src, ListAdjustment adjustment) {
  auto& active = quilhost_detail::hostState().activeSelection;
  // The merge works on a copy wrapped in an MSelectionList, because the host keeps bare items; the
  // outcome is written back in one step at the end. An adjustment not listed in the switch leaves
  // the selection as it was.
  MSelectionList list;
  HostAccess::items(list) = active;
  switch (adjustment) {
    case kReplaceList: list = src; break;
    case kXORWithList: list.merge(src, MSelectionList::kXORWithList); break;
    case kAddToList: list.merge(src, MSelectionList::kMergeNormal); break;
    case kRemoveFromList: list.merge(src, MSelectionList::kRemoveFromList); break;
    // Merging the old list into a copy of src puts the new items in front: with a, b active and c
    // given, this yields c, a, b where kAddToList yields a, b, c.
    case kAddToHeadOfList: {
      MSelectionList head = src;
      head.merge(list, MSelectionList::kMergeNormal);
      list = head;
      break;
    }
  }
  active = HostAccess::items(list);
  return MStatus::kSuccess;
}

MStatus MGlobal::getSelectionListByName(const MString& name, MSelectionList& list) {
  // Cleared first, so the list holds nothing from before even if the name is not found.
  list.clear();
  return list.add(name);
}
