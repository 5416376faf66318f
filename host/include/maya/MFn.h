/*
 * Numbers the kinds of host objects that MObject's apiType and hasFn deal in.
 */
#pragma once

/// Kinds of host objects.
namespace MFn {
enum Type {
  kInvalid = 0,
  kBase = 1,
  kNamedObject = 2,
  kDependencyNode = 3,
  kPluginDeformerNode = 4,
  kAttribute = 5,
  kNumericAttribute = 6,
  kTypedAttribute = 7,
  kCompoundAttribute = 8,
  kMesh = 9,
  kMeshData = 10,
  kPlugin = 11
};
}
