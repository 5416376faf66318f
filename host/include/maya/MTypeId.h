/*
 * Wraps one unsigned number; a default-made id holds 0, and equality compares that number alone.
 */
#pragma once

/// A node type's numeric id.
class MTypeId {
 public:
  MTypeId() = default;
  MTypeId(unsigned int id) : id_(id) {}
  unsigned int id() const { return id_; }
  bool operator==(const MTypeId& other) const { return id_ == other.id_; }
  bool operator!=(const MTypeId& other) const { return id_ != other.id_; }

 private:
  unsigned int id_ = 0;
};
