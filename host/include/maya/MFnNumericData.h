#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// Value types of numeric attributes. The host inserted kInt64 at level
/// 201600, which moves kFloat and every later value up by one.
class MFnNumericData {
 public:
  enum Type {
    kInvalid,
    kBoolean,
    kByte,
    kChar,
    kShort,
    k2Short,
    k3Short,
    kLong,
    kInt = kLong,
    k2Long,
    k2Int = k2Long,
    k3Long,
    k3Int = k3Long,
#if MAYA_API_VERSION >= 201600
    kInt64,
#endif
    kFloat,
    k2Float,
    k3Float,
    kDouble,
    k2Double,
    k3Double,
    k4Double,
    kAddr,
    kLast
  };
};

QUIL_API_NAMESPACE_CLOSE
