#pragma once
#include "MHostArray.h"
#include "MString.h"

/// List of texts.
class MStringArray : public quilhost_detail::HostArray<MString> {
 public:
  using HostArray::HostArray;
};
