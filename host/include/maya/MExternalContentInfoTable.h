#pragma once

/// External file references of a node (used here only in base class signatures).
class MExternalContentInfoTable {
 public:
  virtual ~MExternalContentInfoTable();
};
