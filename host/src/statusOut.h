#pragma once
#include <maya/MStatus.h>

namespace quilhost_detail {

/// Hands a call's status to the caller's ReturnStatus argument, when the caller gave one.
inline void report(MStatus* out, MStatus s) {
  if (out) *out = s;
}

}  // namespace quilhost_detail
