#pragma once

/// Evaluation context; the stand-in host knows the normal context only.
class MDGContext {
 public:
  MDGContext() = default;
  bool isNormal() const { return true; }
  static MDGContext fsNormal;
};
