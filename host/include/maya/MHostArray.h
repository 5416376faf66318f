#pragma once
#include <vector>

#include <maya/MStatus.h>

namespace quilhost {
class HostAccess;
}

namespace quilhost_detail {

/// Shared body of the host's list types: append, clear, length, indexing,
/// removal and overwrite at an index. Indexing is unchecked, as in the host.
/// A const list gives its elements as the host's does: by value, or by
/// reference where ConstElement says so.
template <class T, class ConstElement = T>
class HostArray {
 public:
  HostArray() = default;
  HostArray(unsigned int count, const T& initial) : v_(count, initial) {}
  unsigned int length() const { return static_cast<unsigned int>(v_.size()); }
  MStatus setLength(unsigned int count) {
    v_.resize(count);
    return MStatus::kSuccess;
  }
  MStatus append(const T& value) {
    v_.push_back(value);
    return MStatus::kSuccess;
  }
  MStatus clear() {
    v_.clear();
    return MStatus::kSuccess;
  }
  MStatus remove(unsigned int index) {
    if (index >= v_.size()) return MStatus::kInvalidParameter;
    v_.erase(v_.begin() + index);
    return MStatus::kSuccess;
  }
  MStatus set(const T& value, unsigned int index) {
    if (index >= v_.size()) return MStatus::kInvalidParameter;
    v_[index] = value;
    return MStatus::kSuccess;
  }
  MStatus insert(const T& value, unsigned int index) {
    if (index > v_.size()) return MStatus::kInvalidParameter;
    v_.insert(v_.begin() + index, value);
    return MStatus::kSuccess;
  }
  MStatus setSizeIncrement(unsigned int) { return MStatus::kSuccess; }
  ConstElement operator[](unsigned int index) const { return v_[index]; }
  T& operator[](unsigned int index) { return v_[index]; }

 private:
  friend class quilhost::HostAccess;
  std::vector<T> v_;
};

}  // namespace quilhost_detail
