#pragma once
#include <maya/MHostArray.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// List of 32-bit signed integers.
class MIntArray : public quilhost_detail::HostArray<int> {
 public:
  using HostArray::HostArray;
};

QUIL_API_NAMESPACE_CLOSE
