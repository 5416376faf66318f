/*
 * Names the shared host array template for floats and inherits its constructors too.
 */
#pragma once
#include <maya/MHostArray.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// List of single-precision values.
class MFloatArray : public quilhost_detail::HostArray<float> {
 public:
  using HostArray::HostArray;
};

QUIL_API_NAMESPACE_CLOSE
