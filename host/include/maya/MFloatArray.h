#pragma once
#include "MHostArray.h"

/// List of single-precision values.
class MFloatArray : public quilhost_detail::HostArray<float> {
 public:
  using HostArray::HostArray;
};
