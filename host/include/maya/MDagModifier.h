#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// Records changes to the scene graph (used here only in a base class signature).
class MDagModifier {
 public:
  MDagModifier() = default;
  virtual ~MDagModifier();
};

QUIL_API_NAMESPACE_CLOSE
