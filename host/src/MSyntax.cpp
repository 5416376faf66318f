/*
 * Stores what a command accepts (flags, plain argument types, object limits, query and edit modes)
 * in a SyntaxData that the argument reader later checks a call's words against. The setters that
 * return a status test their input before they write, so a refused call leaves the syntax as it
 * was. A flag has to be added before it can be made multi-use or given query arguments, since
 * those calls look it up by name.
 */
#include <maya/MSyntax.h>

#include <cstring>

#include "host/src/commandModel.h"

using quilhost_detail::SyntaxData;
using quilhost_detail::SyntaxFlag;

namespace quilhost_detail {
// Compares whole names, dash included, against both spellings. The pointer goes into the flags
// vector, so adding a flag may invalidate it; null means no such flag.
const SyntaxFlag* SyntaxData::find(const std::string& name) const {
  for (const auto& f : flags) {
    if (f.shortName == name || f.longName == name) return &f;
  }
  return nullptr;
}
}  // namespace quilhost_detail

namespace {
// A flag name as the host takes it: a dash, then a letter first.
bool validFlagName(const char* name) {
  return name && name[0] == '-' && ((name[1] >= 'a' && name[1] <= 'z') || (name[1] >= 'A' && name[1] <= 'Z'));
}
}  // namespace

MSyntax::MSyntax() : data_(std::make_unique<SyntaxData>()) {}
// Each copy gets its own SyntaxData, so changing one syntax leaves the other alone.
MSyntax::MSyntax(const MSyntax& other) : data_(std::make_unique<SyntaxData>(*other.data_)) {}
MSyntax::~MSyntax() = default;
MSyntax& MSyntax::operator=(const MSyntax& rhs) {
  if (this != &rhs) *data_ = *rhs.data_;
  return *this;
}

MStatus MSyntax::addFlag(const char* shortName, const char* longName, MArgType argType1, MArgType argType2,
                         MArgType argType3, MArgType argType4, MArgType argType5, MArgType argType6) {
  // This also turns away null names, which strcmp and the lookups below could not take.
  if (!validFlagName(shortName) || !validFlagName(longName)) return MStatus::kInvalidParameter;
  // The query and edit flags belong to the host, as does any name already taken.
  for (const char* reserved : {"-q", "-query", "-e", "-edit"}) {
    if (!std::strcmp(shortName, reserved) || !std::strcmp(longName, reserved)) return MStatus::kInvalidParameter;
  }
  // Either name clashing is enough: with "-n"/"-name" present, "-nm"/"-name" is refused.
  if (data_->find(shortName) || data_->find(longName)) return MStatus::kInvalidParameter;
  SyntaxFlag flag;
  flag.shortName = shortName;
  flag.longName = longName;
  for (MArgType t : {argType1, argType2, argType3, argType4, argType5, argType6}) {
    // The first kNoArg ends the list and whatever follows is ignored: kLong, kNoArg, kDouble gives
    // a flag with one argument.
    if (t == kNoArg) break;
    if (t <= kNoArg || t >= kLastArgType) return MStatus::kInvalidParameter;
    flag.types.push_back(t);
  }
  data_->flags.push_back(flag);
  return MStatus::kSuccess;
}

MStatus MSyntax::makeFlagMultiUse(const char* flag) {
  for (auto& f : data_->flags) {
    if (f.shortName == flag || f.longName == flag) {
      f.multiUse = true;
      return MStatus::kSuccess;
    }
  }
  return MStatus::kInvalidParameter;
}

// Without this mark a flag takes no arguments in query mode, however many types it was added with.
MStatus MSyntax::makeFlagQueryWithFullArgs(const char* flag, bool queryArgsAreOptional) {
  for (auto& f : data_->flags) {
    if (f.shortName == flag || f.longName == flag) {
      f.queryWithArgs = true;
      f.queryArgsOptional = queryArgsAreOptional;
      return MStatus::kSuccess;
    }
  }
  return MStatus::kInvalidParameter;
}

MStatus MSyntax::addArg(MArgType arg) {
  if (arg <= kNoArg || arg >= kLastArgType) return MStatus::kInvalidParameter;
  data_->args.push_back(arg);
  return MStatus::kSuccess;
}

// Has an effect only with the kSelectionList format, the one for which the reader looks at the
// active selection.
void MSyntax::useSelectionAsDefault(bool useSelectionList) { data_->selectionDefault = useSelectionList; }

MStatus MSyntax::setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects) {
  return setObjectType(objectFormat, minimumObjects, UINT_MAX);
}

MStatus MSyntax::setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects, unsigned int maximumObjects) {
  // Equal limits are allowed and ask for an exact count.
  if (objectFormat <= kInvalidObjectFormat || objectFormat >= kLastObjectFormat || minimumObjects > maximumObjects)
    return MStatus::kInvalidParameter;
  data_->objectFormat = objectFormat;
  data_->minObjects = minimumObjects;
  data_->maxObjects = maximumObjects;
  return MStatus::kSuccess;
}

// Checked against the current maximum, so the order of calls matters: to go from 0..1 to 3..5, set
// the maximum to 5 first, as a minimum of 3 is refused while the maximum is 1.
MStatus MSyntax::setMinObjects(unsigned int minimumObjects) {
  if (minimumObjects > data_->maxObjects) return MStatus::kInvalidParameter;
  data_->minObjects = minimumObjects;
  return MStatus::kSuccess;
}

MStatus MSyntax::setMaxObjects(unsigned int maximumObjects) {
  if (maximumObjects < data_->minObjects) return MStatus::kInvalidParameter;
  data_->maxObjects = maximumObjects;
  return MStatus::kSuccess;
}

unsigned int MSyntax::minObjects() const { return data_->minObjects; }
unsigned int MSyntax::maxObjects() const { return data_->maxObjects; }
void MSyntax::enableQuery(bool supportsQuery) { data_->query = supportsQuery; }
void MSyntax::enableEdit(bool supportsEdit) { data_->edit = supportsEdit; }
bool MSyntax::canQuery() const { return data_->query; }
bool MSyntax::canEdit() const { return data_->edit; }
