#pragma once
#include <maya/MTypes.h>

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
    kAttribute = 558,
    kNumericAttribute = 559,
    kTypedAttribute = 567,
    kCompoundAttribute = 568,
    kPlugin = 574,
    kMeshData = 581,
    kPluginDeformerNode = 607,
#if MAYA_API_VERSION >= 20240000
    kSet = 471,
    kMeshVertComponent = 554,
    kSingleIndexedComponent = 714
#else
    kSet = 464,
    kMeshVertComponent = 547,
    kSingleIndexedComponent = 705
#endif
  };
};
