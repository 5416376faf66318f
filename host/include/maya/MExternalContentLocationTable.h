#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// New locations of a node's external files (used here only in base class signatures).
class MExternalContentLocationTable {
 public:
  virtual ~MExternalContentLocationTable();
};

QUIL_API_NAMESPACE_CLOSE
