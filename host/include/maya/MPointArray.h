#pragma once
#include "MHostArray.h"
#include "MPoint.h"

/// List of positions.
class MPointArray : public quilhost_detail::HostArray<MPoint, const MPoint&> {
 public:
  using HostArray::HostArray;
};
