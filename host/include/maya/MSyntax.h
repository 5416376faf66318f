/*
 * Collects a command's description step by step: flags, plain arguments, object limits and query
 * or edit support. The details live in SyntaxData behind a pointer, and the host reads them back
 * through HostAccess::syntax, which dereferences that pointer unchecked, so each instance must
 * hold one.
 */
#pragma once
#include <maya/MTypes.h>

#include <memory>

#include <maya/MStatus.h>

namespace quilhost {
class HostAccess;
}
namespace quilhost_detail {
struct SyntaxData;
}

QUIL_API_NAMESPACE_OPEN

/// What a command accepts: flags with their argument types, plain arguments or
/// objects, and whether it can be queried or edited.
class MSyntax {
 public:
  // Zero is kInvalidArgType and kNoArg is 1, so a zeroed value doesn't mean "no argument".
  enum MArgType {
    kInvalidArgType,
    kNoArg,
    kBoolean,
    kLong,
    kDouble,
    kString,
    kUnsigned,
    kDistance,
    kAngle,
    kTime,
    kSelectionItem,
    kLastArgType
  };
  enum MObjectFormat { kInvalidObjectFormat, kNone, kStringObjects, kSelectionList, kLastObjectFormat };

  MSyntax();
  MSyntax(const MSyntax& other);
  virtual ~MSyntax();
  MSyntax& operator=(const MSyntax& rhs);

  MStatus addFlag(const char* shortName, const char* longName, MArgType argType1 = kNoArg, MArgType argType2 = kNoArg,
                  MArgType argType3 = kNoArg, MArgType argType4 = kNoArg, MArgType argType5 = kNoArg,
                  MArgType argType6 = kNoArg);
  MStatus makeFlagMultiUse(const char* flag);
  MStatus makeFlagQueryWithFullArgs(const char* flag, bool queryArgsAreOptional);
  MStatus addArg(MArgType arg);
  // Called without an argument this passes false, unlike enableQuery() and enableEdit(), which
  // default to true.
  void useSelectionAsDefault(bool useSelectionList = false);
  MStatus setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects = 0);
  MStatus setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects, unsigned int maximumObjects);
  MStatus setMinObjects(unsigned int minimumObjects);
  MStatus setMaxObjects(unsigned int maximumObjects);
  unsigned int minObjects() const;
  unsigned int maxObjects() const;
  void enableQuery(bool supportsQuery = true);
  void enableEdit(bool supportsEdit = true);
  bool canQuery() const;
  bool canEdit() const;

 private:
  friend class ::quilhost::HostAccess;
  // unique_ptr can't be copied, so the copy operations have to clone the data, and the destructor
  // needs the complete type.
  std::unique_ptr<quilhost_detail::SyntaxData> data_;
};

QUIL_API_NAMESPACE_CLOSE
