#pragma once
#include <memory>

#include "MFn.h"

namespace quilhost_detail {
class HostObject;
}

/// A handle to a host object: a node, an attribute, a mesh's data or a module.
class MObject {
 public:
  MObject() = default;
  bool isNull() const { return !impl_; }
  MFn::Type apiType() const;
  bool hasFn(MFn::Type type) const;
  bool operator==(const MObject& other) const { return impl_ == other.impl_; }
  bool operator!=(const MObject& other) const { return impl_ != other.impl_; }
  static const MObject kNullObj;

  /// The stand-in's own access to the object behind the handle.
  explicit MObject(std::shared_ptr<quilhost_detail::HostObject> impl) : impl_(std::move(impl)) {}
  const std::shared_ptr<quilhost_detail::HostObject>& impl() const { return impl_; }

 private:
  std::shared_ptr<quilhost_detail::HostObject> impl_;
};
