#pragma once
#include <maya/MHostArray.h>
#include <maya/MPlug.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// List of plugs.
class MPlugArray : public quilhost_detail::HostArray<MPlug> {
 public:
  using HostArray::HostArray;
};

QUIL_API_NAMESPACE_CLOSE
