#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// Evaluation context; the stand-in host knows the normal context only.
class MDGContext {
 public:
  MDGContext() = default;
  bool isNormal() const { return true; }
  static MDGContext fsNormal;
};

QUIL_API_NAMESPACE_CLOSE
