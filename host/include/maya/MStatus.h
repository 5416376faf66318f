#pragma once
#include <iostream>

#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

class MString;

/// Result of a host call: a code, success when 0.
class MStatus {
 public:
  enum MStatusCode {
    kSuccess = 0,
    kFailure = 1,
    kInsufficientMemory = 2,
    kInvalidParameter = 3,
    kLicenseFailure = 4,
    kUnknownParameter = 5,
    kNotImplemented = 6,
    kNotFound = 7,
    kEndOfFile = 8
  };
  MStatus() = default;
  MStatus(MStatusCode code) : code_(code) {}
  operator bool() const { return code_ == kSuccess; }
  bool operator==(const MStatus& other) const { return code_ == other.code_; }
  bool operator==(MStatusCode code) const { return code_ == code; }
  bool operator!=(const MStatus& other) const { return code_ != other.code_; }
  bool operator!=(MStatusCode code) const { return code_ != code; }
  MStatusCode statusCode() const { return code_; }
  /// A description of the code, as the host words it.
  MString errorString() const;
  /// Writes "text: description" (or the description alone for an empty text) to standard error.
  void perror(const MString& text) const;
  void perror(const char* text) const;
  void clear() { code_ = kSuccess; }

 private:
  MStatusCode code_ = kSuccess;
};

QUIL_API_NAMESPACE_CLOSE

// At global scope, as the host has it, whatever the level.
#ifndef MNoMSTypedef
typedef MStatus MS;
#endif

// Checks of a call's status for plug-in code: on failure each names the source
// line on standard error, then the status as perror("") words it.
#define QUIL_MSTATUS_REPORT(status) \
  (std::cerr << "\nAPI error detected in " << __FILE__ << " at line " << __LINE__ << std::endl, (status).perror(""))

#define CHECK_MSTATUS_AND_RETURN(_status, _retVal) \
  {                                                \
    MStatus _quil_status = (_status);              \
    if (_quil_status != MStatus::kSuccess) {       \
      QUIL_MSTATUS_REPORT(_quil_status);           \
      return (_retVal);                            \
    }                                              \
  }

#define CHECK_MSTATUS_AND_RETURN_IT(_status) CHECK_MSTATUS_AND_RETURN((_status), (_status))

#define CHECK_MSTATUS(_status)               \
  {                                          \
    MStatus _quil_status = (_status);        \
    if (_quil_status != MStatus::kSuccess) { \
      QUIL_MSTATUS_REPORT(_quil_status);     \
    }                                        \
  }

#define MFAIL(_status) ((_status) != MStatus::kSuccess)
