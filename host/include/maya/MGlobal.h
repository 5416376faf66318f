#pragma once
#include "MStatus.h"
#include "MString.h"
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// Host-wide services: script output and commands.
class MGlobal {
 public:
  static void displayInfo(const MString& text);
  static void displayWarning(const MString& text);
  static void displayError(const MString& text);
  static MStatus executeCommand(const MString& command, bool displayEnabled = false, bool undoEnabled = false);
};

QUIL_API_NAMESPACE_CLOSE
