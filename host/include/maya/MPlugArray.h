#pragma once
#include "MHostArray.h"
#include "MPlug.h"

/// List of plugs.
class MPlugArray : public quilhost_detail::HostArray<MPlug> {
 public:
  using HostArray::HostArray;
};
