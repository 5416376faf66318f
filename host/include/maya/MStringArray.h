/*
 * Gives MString lists the shared HostArray behaviour, constructors included.
 */
#pragma once
#include <maya/MHostArray.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// List of texts.
class MStringArray : public quilhost_detail::HostArray<MString> {
 public:
  using HostArray::HostArray;
};

QUIL_API_NAMESPACE_CLOSE
