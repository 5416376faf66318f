/*
 * Reads a command's argument list against a syntax and then answers questions about the result.
 * The constructor that takes both does the parsing and reports through its optional status, so
 * check that before asking for values. Values come in two styles, an out parameter with a returned
 * MStatus, or a returned value with an optional status.
 */
#pragma once
#include <maya/MTypes.h>

#include <memory>

#include <maya/MStatus.h>

namespace quilhost {
class HostAccess;
}
namespace quilhost_detail {
// Only declared, so the layout of the parse result stays out of this header; a shared_ptr member
// accepts an incomplete type.
struct ParsedArgs;
}

QUIL_API_NAMESPACE_OPEN

class MArgList;
class MString;
class MStringArray;
class MSyntax;

/// A command's arguments read against its syntax: flags, query and edit mode,
/// plain arguments and objects. A failed parse has already shown its error.
class MArgParser {
 public:
  MArgParser();
  MArgParser(const MSyntax& syntax, const MArgList& argList, MStatus* ReturnStatus = nullptr);
  virtual ~MArgParser();
#if MAYA_API_VERSION >= 20240000
  MArgParser(const MArgParser& rhs);
  MArgParser& operator=(const MArgParser& rhs);
#endif
  bool isFlagSet(const char* flag, MStatus* ReturnStatus = nullptr) const;
  bool isEdit(MStatus* ReturnStatus = nullptr) const;
  bool isQuery(MStatus* ReturnStatus = nullptr) const;
  unsigned int numberOfFlagsUsed() const;
  unsigned int numberOfFlagUses(const char* flag) const;

  MStatus getFlagArgument(const char* flag, unsigned int index, bool& result) const;
  MStatus getFlagArgument(const char* flag, unsigned int index, int& result) const;
  MStatus getFlagArgument(const char* flag, unsigned int index, double& result) const;
  MStatus getFlagArgument(const char* flag, unsigned int index, MString& result) const;
  // Only flag arguments have an unsigned overload. An unsigned int variable cannot bind to any of
  // the getCommandArgument references, so read those into an int.
  MStatus getFlagArgument(const char* flag, unsigned int index, unsigned int& result) const;
  // A returned false or 0 may be a real argument, so pass ReturnStatus where a failure must be
  // told apart.
  bool flagArgumentBool(const char* flag, unsigned int index, MStatus* ReturnStatus = nullptr) const;
  int flagArgumentInt(const char* flag, unsigned int index, MStatus* ReturnStatus = nullptr) const;
  double flagArgumentDouble(const char* flag, unsigned int index, MStatus* ReturnStatus = nullptr) const;
  MString flagArgumentString(const char* flag, unsigned int index, MStatus* ReturnStatus = nullptr) const;
  /// The arguments of use i of a multi-use flag.
  MStatus getFlagArgumentList(const char* flag, unsigned int i, MArgList& args) const;
  MStatus getFlagArgumentPosition(const char* flag, unsigned int i, unsigned int& position) const;

  MStatus getCommandArgument(unsigned int index, bool& result) const;
  MStatus getCommandArgument(unsigned int index, int& result) const;
  MStatus getCommandArgument(unsigned int index, double& result) const;
  MStatus getCommandArgument(unsigned int index, MString& result) const;
  bool commandArgumentBool(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  int commandArgumentInt(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  double commandArgumentDouble(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  MString commandArgumentString(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  MStatus getObjects(MStringArray& result) const;

 private:
  friend class ::quilhost::HostAccess;
  // Where the copy operations are not declared, below level 20240000, the implicit ones copy this
  // pointer, and both parsers then refer to one result.
  std::shared_ptr<quilhost_detail::ParsedArgs> parsed_;
};

QUIL_API_NAMESPACE_CLOSE
