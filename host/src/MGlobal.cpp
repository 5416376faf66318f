#include <maya/MGlobal.h>

#include "hostState.h"

using quilhost::HostEvent;

void MGlobal::displayInfo(const MString& text) { quilhost_detail::emit({HostEvent::Kind::Info, text.asChar()}); }

void MGlobal::displayWarning(const MString& text) { quilhost_detail::emit({HostEvent::Kind::Warning, text.asChar()}); }

void MGlobal::displayError(const MString& text) { quilhost_detail::emit({HostEvent::Kind::Error, text.asChar()}); }

MStatus MGlobal::executeCommand(const MString& command, bool displayEnabled, bool undoEnabled) {
  // The stand-in records commands; it runs none of them.
  quilhost_detail::emit({HostEvent::Kind::Command, command.asChar(), 0, 0, {displayEnabled, undoEnabled}});
  if (quilhost_detail::shouldFail(quilhost::HostCall::ExecuteCommand)) return MStatus::kFailure;
  return MStatus::kSuccess;
}
