#include <maya/MArgDatabase.h>
#include <maya/MArgList.h>
#include <maya/MSelectionList.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <quilhost/hostAccess.h>

#include "host/src/commandModel.h"

using quilhost::HostAccess;
using quilhost_detail::FlagUse;
using quilhost_detail::ParsedArgs;

namespace {
// The items a word names, added to the list; false when it names nothing.
MStatus addNamed(const std::string& name, MSelectionList& result) {
  std::vector<quilhost_detail::SelectionItem> found;
  if (!quilhost_detail::matchName(name, found)) return MStatus::kInvalidParameter;
  auto& items = HostAccess::items(result);
  items.insert(items.end(), found.begin(), found.end());
  return MStatus::kSuccess;
}
}  // namespace

MArgDatabase::MArgDatabase() = default;
MArgDatabase::MArgDatabase(const MSyntax& syntax, const MArgList& argList, MStatus* ReturnStatus)
    : MArgParser(syntax, argList, ReturnStatus) {}
MArgDatabase::~MArgDatabase() = default;
#if MAYA_API_VERSION >= 20240000
MArgDatabase::MArgDatabase(const MArgDatabase& rhs) = default;
MArgDatabase& MArgDatabase::operator=(const MArgDatabase& rhs) = default;
#endif

MStatus MArgDatabase::getFlagArgument(const char* flag, unsigned int index, bool& result) const {
  return MArgParser::getFlagArgument(flag, index, result);
}
MStatus MArgDatabase::getFlagArgument(const char* flag, unsigned int index, int& result) const {
  return MArgParser::getFlagArgument(flag, index, result);
}
MStatus MArgDatabase::getFlagArgument(const char* flag, unsigned int index, double& result) const {
  return MArgParser::getFlagArgument(flag, index, result);
}
MStatus MArgDatabase::getFlagArgument(const char* flag, unsigned int index, MString& result) const {
  return MArgParser::getFlagArgument(flag, index, result);
}
MStatus MArgDatabase::getFlagArgument(const char* flag, unsigned int index, unsigned int& result) const {
  return MArgParser::getFlagArgument(flag, index, result);
}

MStatus MArgDatabase::getFlagArgument(const char* flag, unsigned int index, MSelectionList& result) const {
  const ParsedArgs* parsed = HostAccess::parsed(*this);
  const FlagUse* use = parsed && flag ? parsed->firstUse(flag) : nullptr;
  if (!use || index >= use->args.size()) return MStatus::kFailure;
  return addNamed(use->args[index].text, result);
}

MStatus MArgDatabase::getCommandArgument(unsigned int index, bool& result) const {
  return MArgParser::getCommandArgument(index, result);
}
MStatus MArgDatabase::getCommandArgument(unsigned int index, int& result) const {
  return MArgParser::getCommandArgument(index, result);
}
MStatus MArgDatabase::getCommandArgument(unsigned int index, double& result) const {
  return MArgParser::getCommandArgument(index, result);
}
MStatus MArgDatabase::getCommandArgument(unsigned int index, MString& result) const {
  return MArgParser::getCommandArgument(index, result);
}

MStatus MArgDatabase::getCommandArgument(unsigned int index, MSelectionList& result) const {
  const ParsedArgs* parsed = HostAccess::parsed(*this);
  if (!parsed || index >= parsed->commandArgs.size()) return MStatus::kFailure;
  return addNamed(parsed->commandArgs[index].text, result);
}

MStatus MArgDatabase::getObjects(MSelectionList& result) const {
  result.clear();
  const ParsedArgs* parsed = HostAccess::parsed(*this);
  if (!parsed) return MStatus::kFailure;
  HostAccess::items(result) = parsed->objectItems;
  return MStatus::kSuccess;
}

MStatus MArgDatabase::getObjects(MStringArray& result) const { return MArgParser::getObjects(result); }
