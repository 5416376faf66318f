#pragma once

/// New locations of a node's external files (used here only in base class signatures).
class MExternalContentLocationTable {
 public:
  virtual ~MExternalContentLocationTable();
};
