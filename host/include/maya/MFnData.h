#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// Data types of typed attributes. The host inserted kFloatArray at level
/// 201600, which moves every later value up by one, and kFalloffFunction
/// before kLast by 20240000.
class MFnData {
 public:
  enum Type {
    kInvalid,
    kNumeric,
    kPlugin,
    kPluginGeometry,
    kString,
    kMatrix,
    kStringArray,
    kDoubleArray,
#if MAYA_API_VERSION >= 201600
    kFloatArray,
#endif
    kIntArray,
    kPointArray,
    kVectorArray,
    kMatrixArray,
    kComponentList,
    kMesh,
    kLattice,
    kNurbsCurve,
    kNurbsSurface,
    kSphere,
    kDynArrayAttrs,
    kDynSweptGeometry,
    kSubdSurface,
    kNObject,
    kNId,
    kAny,
#if MAYA_API_VERSION >= 20240000
    kFalloffFunction,
#endif
    kLast
  };
};

QUIL_API_NAMESPACE_CLOSE
