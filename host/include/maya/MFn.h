#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// Kinds of host objects, under the host's numbers (only those the stand-in makes or asks about).
class MFn {
 public:
  enum Type {
    kInvalid = 0,
    kBase = 1,
    kNamedObject = 2,
    kDependencyNode = 4,
    kMesh = 296,
    kGeometryFilt = 334,
#if MAYA_API_VERSION >= 20240000
    // Kinds the host added since 201600 move the later numbers up.
    kAttribute = 565,
    kNumericAttribute = 566,
    kTypedAttribute = 574,
    kCompoundAttribute = 575,
    kPlugin = 582,
    kMeshData = 590,
    kPluginDeformerNode = 616,
    kSet = 471,
    kMeshVertComponent = 554,
    kSingleIndexedComponent = 714
#else
    kAttribute = 558,
    kNumericAttribute = 559,
    kTypedAttribute = 567,
    kCompoundAttribute = 568,
    kPlugin = 574,
    kMeshData = 581,
    kPluginDeformerNode = 607,
    kSet = 464,
    kMeshVertComponent = 547,
    kSingleIndexedComponent = 705
#endif
  };
};

QUIL_API_NAMESPACE_CLOSE
