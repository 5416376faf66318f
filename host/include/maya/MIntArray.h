#pragma once
#include "MHostArray.h"

/// List of 32-bit signed integers.
class MIntArray : public quilhost_detail::HostArray<int> {
 public:
  using HostArray::HostArray;
};
