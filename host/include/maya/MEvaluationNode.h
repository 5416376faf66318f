#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// A node of the host's evaluation graph (used here only in base class signatures).
class MEvaluationNode {
 public:
  MEvaluationNode() = default;
  virtual ~MEvaluationNode();
};

QUIL_API_NAMESPACE_CLOSE
