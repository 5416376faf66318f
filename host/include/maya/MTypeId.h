#pragma once
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// A node type's numeric id.
class MTypeId {
 public:
  MTypeId() = default;
  MTypeId(unsigned int id) : id_(id) {}
  /// An id made of a vendor's 24-bit prefix and an 8-bit number.
  MTypeId(unsigned int prefix, unsigned int id) : id_((prefix << 8) | (id & 0xffu)) {}
  unsigned int id() const { return id_; }
  bool operator==(const MTypeId& other) const { return id_ == other.id_; }
  bool operator!=(const MTypeId& other) const { return id_ != other.id_; }

 private:
  unsigned int id_ = 0;
};

QUIL_API_NAMESPACE_CLOSE
