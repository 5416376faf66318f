#pragma once
#include <maya/MHostArray.h>
#include <maya/MPoint.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// List of positions.
class MPointArray : public quilhost_detail::HostArray<MPoint, const MPoint&> {
 public:
  using HostArray::HostArray;
};

QUIL_API_NAMESPACE_CLOSE
