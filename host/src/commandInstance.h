#pragma once
// What the host keeps beside a command object, and reading its result.
#include <string>

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>

#include "host/src/commandModel.h"

namespace quilhost_detail {

struct CommandInstance {
  MSyntax syntax;
  bool historyOn = false;
};

/// The result as the caller asks for it: one number or string, or a list. A number reads as either
/// kind of number and as text; a single value reads as a list of one.
MStatus readResult(const CommandResult& result, int& value);
MStatus readResult(const CommandResult& result, double& value);
MStatus readResult(const CommandResult& result, MString& value);
MStatus readResult(const CommandResult& result, MIntArray& value);
MStatus readResult(const CommandResult& result, MDoubleArray& value);
MStatus readResult(const CommandResult& result, MStringArray& value);

}  // namespace quilhost_detail
