#pragma once
#include <maya/MTypes.h>

#include <string>
#include <vector>

#include <maya/MStatus.h>

namespace quilhost {
class HostAccess;
}
namespace quilhost_detail {
/// One word of a command's arguments: its text, and whether it was written as a quoted string.
struct ArgWord {
  std::string text;
  bool quoted = false;
};
}  // namespace quilhost_detail

QUIL_API_NAMESPACE_OPEN

class MString;
class MIntArray;
class MDoubleArray;
class MStringArray;

/// The arguments of one command call, in order, as the host's command language gave them.
class MArgList {
 public:
  static const unsigned int kInvalidArgIndex;
  MArgList();
  MArgList(const MArgList& other);
  ~MArgList();
  MArgList& operator=(const MArgList& other);
  unsigned int length(MStatus* ReturnStatus = nullptr) const;
  bool asBool(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  int asInt(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  double asDouble(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  MString asString(unsigned int index, MStatus* ReturnStatus = nullptr) const;
  /// A count at index, then that many values; index moves past them.
  MIntArray asIntArray(unsigned int& index, MStatus* ReturnStatus = nullptr) const;
  MDoubleArray asDoubleArray(unsigned int& index, MStatus* ReturnStatus = nullptr) const;
  const MStringArray asStringArray(unsigned int& index, MStatus* ReturnStatus = nullptr) const;
  /// The index of the flag, by either name (with its dash), or kInvalidArgIndex.
  unsigned int flagIndex(const char* shortFlag, const char* longFlag = nullptr) const;
  MStatus addArg(bool arg);
  MStatus addArg(int arg);
  MStatus addArg(double arg);
  MStatus addArg(const MString& arg);
  MStatus get(unsigned int index, bool& ret) const;
  MStatus get(unsigned int index, int& ret) const;
  MStatus get(unsigned int index, double& ret) const;
  MStatus get(unsigned int index, MString& ret) const;

 private:
  friend class ::quilhost::HostAccess;
  std::vector<quilhost_detail::ArgWord> words_;
};

QUIL_API_NAMESPACE_CLOSE
