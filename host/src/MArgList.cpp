#include <maya/MArgList.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include "host/src/commandModel.h"
#include "host/src/statusOut.h"

using quilhost_detail::ArgWord;
using quilhost_detail::report;

const unsigned int MArgList::kInvalidArgIndex = 0xffffffffu;

namespace {
template <class T, class Read>
T readAt(const std::vector<ArgWord>& words, unsigned int index, MStatus* ReturnStatus, Read read) {
  T value{};
  const bool ok = index < words.size() && read(words[index], value);
  report(ReturnStatus, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok ? value : T{};
}

bool readString(const ArgWord& w, MString& value) {
  value = MString(w.text.c_str());
  return true;
}

// A count, then that many values read one by one; index ends past them.
template <class Array, class T, class Read>
Array readArray(const std::vector<ArgWord>& words, unsigned int& index, MStatus* ReturnStatus, Read read) {
  Array out;
  int count = 0;
  if (index >= words.size() || !quilhost_detail::wordAsInt(words[index], count) || count < 0 ||
      words.size() - index - 1 < static_cast<size_t>(count)) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return out;
  }
  for (int k = 0; k < count; ++k) {
    T value{};
    if (!read(words[index + 1 + static_cast<unsigned int>(k)], value)) {
      report(ReturnStatus, MStatus::kInvalidParameter);
      return Array();
    }
    out.append(value);
  }
  index += static_cast<unsigned int>(count) + 1;
  report(ReturnStatus, MStatus::kSuccess);
  return out;
}
}  // namespace

MArgList::MArgList() = default;
MArgList::MArgList(const MArgList& other) = default;
MArgList::~MArgList() = default;
MArgList& MArgList::operator=(const MArgList& other) = default;

unsigned int MArgList::length(MStatus* ReturnStatus) const {
  report(ReturnStatus, MStatus::kSuccess);
  return static_cast<unsigned int>(words_.size());
}

bool MArgList::asBool(unsigned int index, MStatus* ReturnStatus) const {
  return readAt<bool>(words_, index, ReturnStatus, quilhost_detail::wordAsBool);
}
int MArgList::asInt(unsigned int index, MStatus* ReturnStatus) const {
  return readAt<int>(words_, index, ReturnStatus, quilhost_detail::wordAsInt);
}
double MArgList::asDouble(unsigned int index, MStatus* ReturnStatus) const {
  return readAt<double>(words_, index, ReturnStatus, quilhost_detail::wordAsDouble);
}
MString MArgList::asString(unsigned int index, MStatus* ReturnStatus) const {
  return readAt<MString>(words_, index, ReturnStatus, readString);
}

MIntArray MArgList::asIntArray(unsigned int& index, MStatus* ReturnStatus) const {
  return readArray<MIntArray, int>(words_, index, ReturnStatus, quilhost_detail::wordAsInt);
}
MDoubleArray MArgList::asDoubleArray(unsigned int& index, MStatus* ReturnStatus) const {
  return readArray<MDoubleArray, double>(words_, index, ReturnStatus, quilhost_detail::wordAsDouble);
}
const MStringArray MArgList::asStringArray(unsigned int& index, MStatus* ReturnStatus) const {
  return readArray<MStringArray, MString>(words_, index, ReturnStatus, readString);
}

unsigned int MArgList::flagIndex(const char* shortFlag, const char* longFlag) const {
  for (size_t i = 0; i < words_.size(); ++i) {
    if (words_[i].quoted) continue;
    const std::string& t = words_[i].text;
    if ((shortFlag && t == shortFlag) || (longFlag && t == longFlag)) return static_cast<unsigned int>(i);
  }
  return kInvalidArgIndex;
}

MStatus MArgList::addArg(bool arg) {
  words_.push_back({arg ? "true" : "false", false});
  return MStatus::kSuccess;
}
MStatus MArgList::addArg(int arg) {
  words_.push_back({std::to_string(arg), false});
  return MStatus::kSuccess;
}
MStatus MArgList::addArg(double arg) {
  MString text;
  text += arg;
  words_.push_back({text.asChar(), false});
  return MStatus::kSuccess;
}
MStatus MArgList::addArg(const MString& arg) {
  words_.push_back({arg.asChar(), true});
  return MStatus::kSuccess;
}

MStatus MArgList::get(unsigned int index, bool& ret) const {
  MStatus s;
  ret = asBool(index, &s);
  return s;
}
MStatus MArgList::get(unsigned int index, int& ret) const {
  MStatus s;
  ret = asInt(index, &s);
  return s;
}
MStatus MArgList::get(unsigned int index, double& ret) const {
  MStatus s;
  ret = asDouble(index, &s);
  return s;
}
MStatus MArgList::get(unsigned int index, MString& ret) const {
  MStatus s;
  ret = asString(index, &s);
  return s;
}
