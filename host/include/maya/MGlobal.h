#pragma once
#include <maya/MTypes.h>

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

QUIL_API_NAMESPACE_OPEN
class MSelectionList;
class MIntArray;
class MDoubleArray;
class MStringArray;
QUIL_API_NAMESPACE_CLOSE

/// Host-wide services: script output, commands and the active selection.
class MGlobal {
 public:
  enum ListAdjustment { kReplaceList, kXORWithList, kAddToList, kRemoveFromList, kAddToHeadOfList };

  static void displayInfo(const MString& text);
  static void displayWarning(const MString& text);
  static void displayError(const MString& text);
  static MStatus executeCommand(const MString& command, bool displayEnabled = false, bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, int& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, double& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, MString& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, MStringArray& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, MIntArray& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MStatus executeCommand(const MString& command, MDoubleArray& result, bool displayEnabled = false,
                                bool undoEnabled = false);
  static MString executeCommandStringResult(const MString& command, bool displayEnabled = false,
                                            bool undoEnabled = false, MStatus* ResultStatus = nullptr);

  static MStatus getActiveSelectionList(MSelectionList& dest, bool orderedSelectionIfAvailable = false);
  static MStatus setActiveSelectionList(const MSelectionList& src, ListAdjustment = kReplaceList);
  static MStatus getSelectionListByName(const MString& name, MSelectionList& list);
};

QUIL_API_NAMESPACE_CLOSE
