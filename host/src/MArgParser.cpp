#include <maya/MArgList.h>
#include <maya/MArgParser.h>
#include <maya/MGlobal.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>
#include <quilhost/hostAccess.h>

#include "host/src/commandModel.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::ArgWord;
using quilhost_detail::FlagUse;
using quilhost_detail::ParsedArgs;
using quilhost_detail::report;

namespace {
bool asString(const ArgWord& w, MString& value) {
  value = MString(w.text.c_str());
  return true;
}

bool asUnsigned(const ArgWord& w, unsigned int& value) {
  int i = 0;
  if (!quilhost_detail::wordAsInt(w, i) || i < 0) return false;
  value = static_cast<unsigned int>(i);
  return true;
}

// The argument of a flag's first use, read as T.
template <class T, class Read>
MStatus flagArgument(const ParsedArgs* parsed, const char* flag, unsigned int index, T& result, Read read) {
  const FlagUse* use = parsed && flag ? parsed->firstUse(flag) : nullptr;
  if (!use || index >= use->args.size()) return MStatus::kFailure;
  return read(use->args[index], result) ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

template <class T, class Read>
MStatus commandArgument(const ParsedArgs* parsed, unsigned int index, T& result, Read read) {
  if (!parsed || index >= parsed->commandArgs.size()) return MStatus::kFailure;
  return read(parsed->commandArgs[index], result) ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

template <class T, class Get>
T returned(MStatus* ReturnStatus, Get get) {
  T value{};
  report(ReturnStatus, get(value));
  return value;
}
}  // namespace

MArgParser::MArgParser() = default;

MArgParser::MArgParser(const MSyntax& syntax, const MArgList& argList, MStatus* ReturnStatus) {
  auto parsed = std::make_shared<ParsedArgs>();
  std::string error;
  if (!quilhost_detail::parseArguments(HostAccess::syntax(syntax), HostAccess::words(argList), *parsed, error)) {
    MGlobal::displayError(MString(error.c_str()));
    report(ReturnStatus, MStatus::kInvalidParameter);
    return;
  }
  parsed_ = std::move(parsed);
  report(ReturnStatus, MStatus::kSuccess);
}

MArgParser::~MArgParser() = default;
#if MAYA_API_VERSION >= 20240000
MArgParser::MArgParser(const MArgParser& rhs) = default;
MArgParser& MArgParser::operator=(const MArgParser& rhs) = default;
#endif

bool MArgParser::isFlagSet(const char* flag, MStatus* ReturnStatus) const {
  report(ReturnStatus, parsed_ ? MStatus::kSuccess : MStatus::kFailure);
  return parsed_ && flag && parsed_->firstUse(flag) != nullptr;
}

bool MArgParser::isEdit(MStatus* ReturnStatus) const {
  report(ReturnStatus, parsed_ ? MStatus::kSuccess : MStatus::kFailure);
  return parsed_ && parsed_->edit;
}

bool MArgParser::isQuery(MStatus* ReturnStatus) const {
  report(ReturnStatus, parsed_ ? MStatus::kSuccess : MStatus::kFailure);
  return parsed_ && parsed_->query;
}

unsigned int MArgParser::numberOfFlagsUsed() const {
  if (!parsed_) return 0;
  return static_cast<unsigned int>(parsed_->uses.size()) + (parsed_->query ? 1u : 0u) + (parsed_->edit ? 1u : 0u);
}

unsigned int MArgParser::numberOfFlagUses(const char* flag) const {
  const FlagUse* first = parsed_ && flag ? parsed_->firstUse(flag) : nullptr;
  if (!first) return 0;
  unsigned int n = 0;
  for (const FlagUse& u : parsed_->uses) n += u.flag == first->flag ? 1u : 0u;
  return n;
}

MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, bool& result) const {
  return flagArgument(parsed_.get(), flag, index, result, quilhost_detail::wordAsBool);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, int& result) const {
  return flagArgument(parsed_.get(), flag, index, result, quilhost_detail::wordAsInt);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, double& result) const {
  return flagArgument(parsed_.get(), flag, index, result, quilhost_detail::wordAsDouble);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, MString& result) const {
  return flagArgument(parsed_.get(), flag, index, result, asString);
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, unsigned int& result) const {
  return flagArgument(parsed_.get(), flag, index, result, asUnsigned);
}

bool MArgParser::flagArgumentBool(const char* flag, unsigned int index, MStatus* ReturnStatus) const {
  return returned<bool>(ReturnStatus, [&](bool& v) { return getFlagArgument(flag, index, v); });
}
int MArgParser::flagArgumentInt(const char* flag, unsigned int index, MStatus* ReturnStatus) const {
  return returned<int>(ReturnStatus, [&](int& v) { return getFlagArgument(flag, index, v); });
}
double MArgParser::flagArgumentDouble(const char* flag, unsigned int index, MStatus* ReturnStatus) const {
  return returned<double>(ReturnStatus, [&](double& v) { return getFlagArgument(flag, index, v); });
}
MString MArgParser::flagArgumentString(const char* flag, unsigned int index, MStatus* ReturnStatus) const {
  return returned<MString>(ReturnStatus, [&](MString& v) { return getFlagArgument(flag, index, v); });
}

MStatus MArgParser::getFlagArgumentList(const char* flag, unsigned int i, MArgList& args) const {
  const FlagUse* first = parsed_ && flag ? parsed_->firstUse(flag) : nullptr;
  if (!first) return MStatus::kFailure;
  unsigned int n = 0;
  for (const FlagUse& u : parsed_->uses) {
    if (u.flag != first->flag || n++ != i) continue;
    HostAccess::words(args) = u.args;
    return MStatus::kSuccess;
  }
  return MStatus::kFailure;
}

MStatus MArgParser::getFlagArgumentPosition(const char* flag, unsigned int i, unsigned int& position) const {
  const FlagUse* first = parsed_ && flag ? parsed_->firstUse(flag) : nullptr;
  if (!first) return MStatus::kFailure;
  unsigned int n = 0;
  for (const FlagUse& u : parsed_->uses) {
    if (u.flag != first->flag || n++ != i) continue;
    position = u.position;
    return MStatus::kSuccess;
  }
  return MStatus::kFailure;
}

MStatus MArgParser::getCommandArgument(unsigned int index, bool& result) const {
  return commandArgument(parsed_.get(), index, result, quilhost_detail::wordAsBool);
}
MStatus MArgParser::getCommandArgument(unsigned int index, int& result) const {
  return commandArgument(parsed_.get(), index, result, quilhost_detail::wordAsInt);
}
MStatus MArgParser::getCommandArgument(unsigned int index, double& result) const {
  return commandArgument(parsed_.get(), index, result, quilhost_detail::wordAsDouble);
}
MStatus MArgParser::getCommandArgument(unsigned int index, MString& result) const {
  return commandArgument(parsed_.get(), index, result, asString);
}

bool MArgParser::commandArgumentBool(unsigned int index, MStatus* ReturnStatus) const {
  return returned<bool>(ReturnStatus, [&](bool& v) { return getCommandArgument(index, v); });
}
int MArgParser::commandArgumentInt(unsigned int index, MStatus* ReturnStatus) const {
  return returned<int>(ReturnStatus, [&](int& v) { return getCommandArgument(index, v); });
}
double MArgParser::commandArgumentDouble(unsigned int index, MStatus* ReturnStatus) const {
  return returned<double>(ReturnStatus, [&](double& v) { return getCommandArgument(index, v); });
}
MString MArgParser::commandArgumentString(unsigned int index, MStatus* ReturnStatus) const {
  return returned<MString>(ReturnStatus, [&](MString& v) { return getCommandArgument(index, v); });
}

MStatus MArgParser::getObjects(MStringArray& result) const {
  result.clear();
  if (!parsed_) return MStatus::kFailure;
  for (const ArgWord& w : parsed_->objects) result.append(MString(w.text.c_str()));
  return MStatus::kSuccess;
}
