#pragma once
#include <memory>

#include <maya/MFn.h>
#include <maya/MTypes.h>

namespace quilhost_detail {
class HostObject;
}
namespace quilhost {
class HostAccess;
}

QUIL_API_NAMESPACE_OPEN

/// A handle to a host object: a node, an attribute, a mesh's data or a module.
class MObject {
 public:
  MObject() = default;
  bool isNull() const { return !impl_; }
  MFn::Type apiType() const;
  bool hasFn(MFn::Type type) const;
  bool operator==(const MObject& other) const { return impl_ == other.impl_; }
  bool operator!=(const MObject& other) const { return impl_ != other.impl_; }
  static MObject kNullObj;

 private:
  friend class quilhost::HostAccess;
  explicit MObject(std::shared_ptr<quilhost_detail::HostObject> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<quilhost_detail::HostObject> impl_;
};

QUIL_API_NAMESPACE_CLOSE
