/*
 * Turns status codes into readable text and prints that text to standard error, with an optional
 * prefix.
 */
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <iostream>

MString MStatus::errorString() const {
  // A code that matches no case leaves the switch and gets the general text after it.
  switch (code_) {
    case kSuccess: return "(kSuccess): No Error";
    case kFailure: return "(kFailure): Unexpected Internal Failure";
    case kInsufficientMemory: return "(kInsufficientMemory): Insufficient Memory";
    case kInvalidParameter: return "(kInvalidParameter): Invalid Parameter";
    case kLicenseFailure: return "(kLicenseFailure): License Failure";
    case kUnknownParameter: return "(kUnknownParameter): Unknown Parameter";
    case kNotImplemented: return "(kNotImplemented): Not Implemented";
    case kNotFound: return "(kNotFound): Not Found";
    case kEndOfFile: return "(kEndOfFile): End of File";
  }
  return "(unknown status)";
}

void MStatus::perror(const MString& text) const {
  // An empty prefix is dropped together with its separator, so the line does not begin with a
  // colon.
  if (text.length() == 0) {
    std::cerr << errorString() << std::endl;
  } else {
    std::cerr << text << ": " << errorString() << std::endl;
  }
}

void MStatus::perror(const char* text) const { perror(MString(text)); }
