#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// External file references of a node (used here only in base class signatures).
class MExternalContentInfoTable {
 public:
  virtual ~MExternalContentInfoTable();
};

QUIL_API_NAMESPACE_CLOSE
