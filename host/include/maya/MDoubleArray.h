#pragma once
#include "MHostArray.h"

/// List of doubles.
class MDoubleArray : public quilhost_detail::HostArray<double> {
 public:
  using HostArray::HostArray;
};
