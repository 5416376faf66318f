#pragma once
#include <maya/MTypes.h>

#include <maya/MStatus.h>
#include <maya/MString.h>
#if MAYA_API_VERSION >= 20240000
#include <maya/MDeprecate.h>
#endif

namespace quilhost {
class HostAccess;
}

QUIL_API_NAMESPACE_OPEN

class MArgList;
class MIntArray;
class MDoubleArray;
class MStringArray;
class MSyntax;

/// Base of a plug-in's commands. doIt gathers what the command changes and
/// calls redoIt; after a successful doIt the host asks isUndoable and keeps an
/// undoable command for undoIt and redoIt, deleting any other at once.
class MPxCommand {
 public:
  enum MResultType { kLong, kDouble, kString, kNoArg };

  MPxCommand();
  virtual ~MPxCommand();
  virtual MStatus doIt(const MArgList& args);
  virtual MStatus undoIt();
  virtual MStatus redoIt();
  virtual bool isUndoable() const;
  virtual bool hasSyntax() const;
  MSyntax syntax() const;
  bool isHistoryOn() const;
  MString commandString() const;
  MStatus setHistoryOn(bool state);
  MStatus setCommandString(const MString& name);
#if MAYA_API_VERSION >= 20240000
  OPENMAYA_DEPRECATED(2019, "This method has no effect any more on the undoability of a command.")
#endif
  MStatus setUndoable(bool state);

  static void displayInfo(const MString& theInfo);
  static void displayWarning(const MString& theWarning, bool showLineNumber = false);
  static void displayError(const MString& theError, bool showLineNumber = false);

  static void clearResult();
  static void setResult(unsigned int val);
  static void setResult(int val);
  static void setResult(double val);
  static void setResult(bool val);
  static void setResult(const char* val);
  static void setResult(const MString& val);
  static void setResult(const MIntArray& val);
  static void setResult(const MDoubleArray& val);
  static void setResult(const MStringArray& val);
  static void appendToResult(int val);
  static void appendToResult(double val);
  static void appendToResult(bool val);
  static void appendToResult(const char* val);
  static void appendToResult(const MString& val);
  static void appendToResult(const MStringArray& val);

  static MStatus getCurrentResult(int& val);
  static MStatus getCurrentResult(double& val);
  static MStatus getCurrentResult(MString& val);
  static MStatus getCurrentResult(MIntArray& val);
  static MStatus getCurrentResult(MDoubleArray& val);
  static MStatus getCurrentResult(MStringArray& val);
  static int currentIntResult(MStatus* ReturnStatus = nullptr);
  static double currentDoubleResult(MStatus* ReturnStatus = nullptr);
  static MString currentStringResult(MStatus* ReturnStatus = nullptr);
  static bool isCurrentResultArray(MStatus* ReturnStatus = nullptr);
  static MResultType currentResultType(MStatus* ReturnStatus = nullptr);

#if MAYA_API_VERSION >= 20240000
 private:
#else
 protected:
#endif
  void setData(void* ptr);
  void* instance;

 private:
  friend class ::quilhost::HostAccess;
  MString command;
};

QUIL_API_NAMESPACE_CLOSE
