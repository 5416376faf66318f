#pragma once

/// A node of the host's evaluation graph (used here only in base class signatures).
class MEvaluationNode {
 public:
  MEvaluationNode() = default;
  virtual ~MEvaluationNode();
};
