/*
 * Names the shared host array template for doubles and inherits its constructors.
 */
#pragma once
#include <maya/MHostArray.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// List of doubles.
class MDoubleArray : public quilhost_detail::HostArray<double> {
 public:
  using HostArray::HostArray;
};

QUIL_API_NAMESPACE_CLOSE
