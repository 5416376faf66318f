#pragma once

/// Records changes to the scene graph (used here only in a base class signature).
class MDagModifier {
 public:
  MDagModifier() = default;
  virtual ~MDagModifier();
};
