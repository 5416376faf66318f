/*
 * Gives commands their default behaviour and writes and reads the command result. The result lives
 * in the host state, not in the command, so every command object works on the same one. setResult
 * starts it afresh, while appendToResult extends it as a list; their helpers keep the kind and the
 * list flag in step with the value vector that is filled. Syntax and history come from the
 * attached CommandInstance, which the command owns.
 */
#include <maya/MDoubleArray.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MPxCommand.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>

#include "host/src/commandInstance.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost_detail::CommandResult;
using quilhost_detail::hostState;
using quilhost_detail::report;
using Kind = quilhost_detail::CommandResult::Kind;

namespace {
CommandResult& result() { return hostState().result; }

// Starts a result of this kind, one value or a list.
CommandResult& start(Kind kind, bool array) {
  result().clear();
  result().kind = kind;
  result().array = array;
  return result();
}

// Adds to the result as a list of this kind; a result of another kind starts over.
CommandResult& append(Kind kind) {
  // A single value of the same kind is kept and becomes the first list entry: setResult(3) then
  // appendToResult(4) gives 3, 4. Appending a double after them drops both integers.
  if (result().kind != kind) start(kind, true);
  result().array = true;
  return result();
}
}  // namespace

MPxCommand::MPxCommand() : instance(nullptr) {}
// instance is an untyped pointer, so the cast is needed for the right destructor to run. A command
// that never got one deletes null, which does nothing.
MPxCommand::~MPxCommand() { delete static_cast<quilhost_detail::CommandInstance*>(instance); }
MStatus MPxCommand::doIt(const MArgList&) { return MStatus::kSuccess; }
MStatus MPxCommand::undoIt() { return MStatus::kSuccess; }
MStatus MPxCommand::redoIt() { return MStatus::kSuccess; }
bool MPxCommand::isUndoable() const { return false; }
bool MPxCommand::hasSyntax() const { return true; }

MSyntax MPxCommand::syntax() const {
  auto* data = static_cast<const quilhost_detail::CommandInstance*>(instance);
  // Until setData has supplied an instance, the caller gets a default MSyntax.
  return data ? data->syntax : MSyntax();
}

bool MPxCommand::isHistoryOn() const {
  auto* data = static_cast<const quilhost_detail::CommandInstance*>(instance);
  return data && data->historyOn;
}

MString MPxCommand::commandString() const { return command; }

MStatus MPxCommand::setHistoryOn(bool state) {
  auto* data = static_cast<quilhost_detail::CommandInstance*>(instance);
  if (!data) return MStatus::kFailure;
  data->historyOn = state;
  return MStatus::kSuccess;
}

MStatus MPxCommand::setCommandString(const MString& name) {
  command = name;
  return MStatus::kSuccess;
}

// The argument is ignored and isUndoable does not change with it; a command overrides isUndoable
// instead.
MStatus MPxCommand::setUndoable(bool) { return MStatus::kSuccess; }
// Hands over ownership: the destructor deletes the pointer as a CommandInstance, so it must be one
// made with new.
void MPxCommand::setData(void* ptr) { instance = ptr; }

void MPxCommand::displayInfo(const MString& theInfo) { MGlobal::displayInfo(theInfo); }
void MPxCommand::displayWarning(const MString& theWarning, bool) { MGlobal::displayWarning(theWarning); }
void MPxCommand::displayError(const MString& theError, bool) { MGlobal::displayError(theError); }

void MPxCommand::clearResult() { result().clear(); }
void MPxCommand::setResult(unsigned int val) { start(Kind::Int, false).ints = {static_cast<int>(val)}; }
void MPxCommand::setResult(int val) { start(Kind::Int, false).ints = {val}; }
void MPxCommand::setResult(double val) { start(Kind::Double, false).doubles = {val}; }
// There is no boolean kind, so true is stored as the integer 1 and its type reads back as kLong.
void MPxCommand::setResult(bool val) { start(Kind::Int, false).ints = {val ? 1 : 0}; }
// A null pointer becomes an empty string, since building a std::string from null is undefined.
void MPxCommand::setResult(const char* val) { start(Kind::String, false).strings = {val ? val : ""}; }
void MPxCommand::setResult(const MString& val) { start(Kind::String, false).strings = {val.asChar()}; }
void MPxCommand::setResult(const MIntArray& val) {
  // The kind and list flag are set before the loop, so an empty val still gives an integer list,
  // one with no entries.
  auto& r = start(Kind::Int, true);
  for (unsigned int i = 0; i < val.length(); ++i) r.ints.push_back(val[i]);
}
void MPxCommand::setResult(const MDoubleArray& val) {
  auto& r = start(Kind::Double, true);
  for (unsigned int i = 0; i < val.length(); ++i) r.doubles.push_back(val[i]);
}
void MPxCommand::setResult(const MStringArray& val) {
  auto& r = start(Kind::String, true);
  for (unsigned int i = 0; i < val.length(); ++i) r.strings.push_back(val[i].asChar());
}
void MPxCommand::appendToResult(int val) { append(Kind::Int).ints.push_back(val); }
void MPxCommand::appendToResult(double val) { append(Kind::Double).doubles.push_back(val); }
void MPxCommand::appendToResult(bool val) { append(Kind::Int).ints.push_back(val ? 1 : 0); }
void MPxCommand::appendToResult(const char* val) { append(Kind::String).strings.push_back(val ? val : ""); }
void MPxCommand::appendToResult(const MString& val) { append(Kind::String).strings.push_back(val.asChar()); }
void MPxCommand::appendToResult(const MStringArray& val) {
  auto& r = append(Kind::String);
  for (unsigned int i = 0; i < val.length(); ++i) r.strings.push_back(val[i].asChar());
}

MStatus MPxCommand::getCurrentResult(int& val) { return quilhost_detail::readResult(result(), val); }
MStatus MPxCommand::getCurrentResult(double& val) { return quilhost_detail::readResult(result(), val); }
MStatus MPxCommand::getCurrentResult(MString& val) { return quilhost_detail::readResult(result(), val); }
MStatus MPxCommand::getCurrentResult(MIntArray& val) { return quilhost_detail::readResult(result(), val); }
MStatus MPxCommand::getCurrentResult(MDoubleArray& val) { return quilhost_detail::readResult(result(), val); }
MStatus MPxCommand::getCurrentResult(MStringArray& val) { return quilhost_detail::readResult(result(), val); }

int MPxCommand::currentIntResult(MStatus* ReturnStatus) {
  // Starts at 0 so that a defined value is returned even if the read fails without writing one.
  int v = 0;
  report(ReturnStatus, getCurrentResult(v));
  return v;
}
double MPxCommand::currentDoubleResult(MStatus* ReturnStatus) {
  double v = 0;
  report(ReturnStatus, getCurrentResult(v));
  return v;
}
MString MPxCommand::currentStringResult(MStatus* ReturnStatus) {
  MString v;
  report(ReturnStatus, getCurrentResult(v));
  return v;
}
bool MPxCommand::isCurrentResultArray(MStatus* ReturnStatus) {
  report(ReturnStatus, MStatus::kSuccess);
  return result().array;
}
MPxCommand::MResultType MPxCommand::currentResultType(MStatus* ReturnStatus) {
  report(ReturnStatus, MStatus::kSuccess);
  // Tells the element kind only: a list of integers also gives kLong, and isCurrentResultArray
  // tells the two apart.
  switch (result().kind) {
    case Kind::Int: return kLong;
    case Kind::Double: return kDouble;
    case Kind::String: return kString;
    case Kind::None: break;
  }
  return kNoArg;
}
