#pragma once
#include "MHostArray.h"
#include "MString.h"
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// List of texts.
class MStringArray : public quilhost_detail::HostArray<MString> {
 public:
  using HostArray::HostArray;
};

QUIL_API_NAMESPACE_CLOSE
