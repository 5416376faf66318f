#pragma once
#include <maya/MTypes.h>

#include <maya/MHostArray.h>
#include <maya/MObject.h>

QUIL_API_NAMESPACE_OPEN

/// List of objects.
class MObjectArray : public quilhost_detail::HostArray<MObject, const MObject&> {
 public:
  using HostArray::HostArray;
};

QUIL_API_NAMESPACE_CLOSE
