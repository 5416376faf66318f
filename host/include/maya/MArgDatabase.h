/*
 * Extends the argument parser with overloads that fill selection lists, for flag arguments,
 * command arguments and objects. It adds no data member: the parse result stays in the base class,
 * and every getter reports through an MStatus and an out parameter.
 */
#pragma once
#include <maya/MTypes.h>

#include <maya/MArgParser.h>
#include <maya/MStatus.h>

QUIL_API_NAMESPACE_OPEN

class MArgList;
class MSelectionList;
class MString;
class MStringArray;
class MSyntax;

/// An argument parser that also gives objects and selection-item arguments as selection lists.
class MArgDatabase : public MArgParser {
 public:
  MArgDatabase();
  MArgDatabase(const MSyntax& syntax, const MArgList& argList, MStatus* ReturnStatus = nullptr);
#if MAYA_API_VERSION >= 20240000
  ~MArgDatabase() override;
  MArgDatabase(const MArgDatabase& rhs);
  MArgDatabase& operator=(const MArgDatabase& rhs);
#else
  virtual ~MArgDatabase();
#endif
  // A getFlagArgument declared here hides all the base's overloads of that name, so the plain ones
  // are repeated beside the selection-list one. They are not virtual: a call through an MArgParser
  // reference takes the base's.
  MStatus getFlagArgument(const char* flag, unsigned int index, bool& result) const;
  MStatus getFlagArgument(const char* flag, unsigned int index, int& result) const;
  MStatus getFlagArgument(const char* flag, unsigned int index, double& result) const;
  MStatus getFlagArgument(const char* flag, unsigned int index, MString& result) const;
  MStatus getFlagArgument(const char* flag, unsigned int index, unsigned int& result) const;
  MStatus getFlagArgument(const char* flag, unsigned int index, MSelectionList& result) const;
  MStatus getCommandArgument(unsigned int index, bool& result) const;
  MStatus getCommandArgument(unsigned int index, int& result) const;
  MStatus getCommandArgument(unsigned int index, double& result) const;
  MStatus getCommandArgument(unsigned int index, MString& result) const;
  MStatus getCommandArgument(unsigned int index, MSelectionList& result) const;
  MStatus getObjects(MSelectionList& result) const;
  MStatus getObjects(MStringArray& result) const;
};

QUIL_API_NAMESPACE_CLOSE
