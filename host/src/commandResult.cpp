/*
 * Hands a command's result to the caller in the type it asks for, converting where nothing is
 * lost. The single-value readers refuse a list, even one of a single element, and leave value
 * untouched on failure. The array readers clear their output first, so after a failure it is
 * empty.
 */
#include "host/src/commandInstance.h"

using Kind = quilhost_detail::CommandResult::Kind;

namespace quilhost_detail {

namespace {
size_t count(const CommandResult& r) {
  switch (r.kind) {
    case Kind::Int: return r.ints.size();
    case Kind::Double: return r.doubles.size();
    case Kind::String: return r.strings.size();
    case Kind::None: break;
  }
  return 0;
}

// Writes value only when the result is numeric and i is in range, and returns false otherwise.
bool number(const CommandResult& r, size_t i, double& value) {
  if (r.kind == Kind::Int && i < r.ints.size()) value = r.ints[i];
  if (r.kind == Kind::Double && i < r.doubles.size()) value = r.doubles[i];
  return (r.kind == Kind::Int || r.kind == Kind::Double) && i < count(r);
}

// Needs i below count(r) and a kind other than None. Doubles go through MString for their shortest
// text: 0.1 gives "0.1", where std::to_string would give "0.100000".
std::string text(const CommandResult& r, size_t i) {
  if (r.kind == Kind::String) return r.strings[i];
  if (r.kind == Kind::Int) return std::to_string(r.ints[i]);
  MString s;
  s += r.doubles[i];
  return s.asChar();
}
}  // namespace

MStatus readResult(const CommandResult& result, int& value) {
  // A double result is refused, not truncated.
  if (result.kind != Kind::Int || result.array || result.ints.empty()) return MStatus::kFailure;
  value = result.ints[0];
  return MStatus::kSuccess;
}

MStatus readResult(const CommandResult& result, double& value) {
  if (result.array || !number(result, 0, value)) return MStatus::kFailure;
  return MStatus::kSuccess;
}

MStatus readResult(const CommandResult& result, MString& value) {
  if (result.array || count(result) != 1) return MStatus::kFailure;
  value = MString(text(result, 0).c_str());
  return MStatus::kSuccess;
}

MStatus readResult(const CommandResult& result, MIntArray& value) {
  value.clear();
  // Only the kind is tested, so a single int becomes a list of one and an empty list succeeds.
  if (result.kind != Kind::Int) return MStatus::kFailure;
  for (int v : result.ints) value.append(v);
  return MStatus::kSuccess;
}

MStatus readResult(const CommandResult& result, MDoubleArray& value) {
  value.clear();
  if (result.kind != Kind::Int && result.kind != Kind::Double) return MStatus::kFailure;
  for (size_t i = 0; i < count(result); ++i) {
    double d = 0;
    number(result, i, d);
    value.append(d);
  }
  return MStatus::kSuccess;
}

MStatus readResult(const CommandResult& result, MStringArray& value) {
  value.clear();
  if (result.kind == Kind::None) return MStatus::kFailure;
  for (size_t i = 0; i < count(result); ++i) value.append(MString(text(result, i).c_str()));
  return MStatus::kSuccess;
}

}  // namespace quilhost_detail
