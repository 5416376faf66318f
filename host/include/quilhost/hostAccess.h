#pragma once
// What the host itself reaches inside the API's objects and a plug-in never
// can: the API classes keep these members private and name this class their
// friend, so that their public side is the host's own.
#include <memory>
#include <vector>

#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MHostArray.h>
#include <maya/MItGeometry.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>
#include <maya/MSelectionList.h>

namespace quilhost {

class HostAccess {
 public:
  using HostObjectPtr = std::shared_ptr<quilhost_detail::HostObject>;

  /// The object behind a handle, and a handle on an object.
  static const HostObjectPtr& impl(const MObject& object) { return object.impl_; }
  static MObject object(HostObjectPtr impl) { return MObject(std::move(impl)); }

  /// The elements of a host list.
  template <class T, class C>
  static std::vector<T>& storage(quilhost_detail::HostArray<T, C>& list) {
    return list.v_;
  }
  template <class T, class C>
  static const std::vector<T>& storage(const quilhost_detail::HostArray<T, C>& list) {
    return list.v_;
  }

  /// A node's data block, as the host hands it to compute and deform.
  static MDataBlock dataBlock(quilhost_detail::NodeRecord* node) { return MDataBlock(node); }
  static MDataBlock dataBlock(MPxNode& node) { return node.forceCache(); }
  static quilhost_detail::NodeRecord* record(const MDataBlock& block) { return block.node_; }
  /// The painted weights of one input remembered in a data block, or null.
  static const void* paintedWeights(const MDataBlock& block, unsigned int multiIndex) {
    return multiIndex == block.weightsIndex_ ? block.weights_ : nullptr;
  }
  static void rememberPaintedWeights(const MDataBlock& block, unsigned int multiIndex, const void* weights) {
    block.weightsIndex_ = multiIndex;
    block.weights_ = weights;
  }

  /// Handles on one value (a number is kept apart from its value), on none, on an array.
  static MDataHandle dataHandle(quilhost_detail::Value* value, double* number,
                                const quilhost_detail::Attribute* attribute) {
    return MDataHandle(value, number, attribute);
  }
  static bool holdsNothing(const MDataHandle& handle) { return !handle.value_ && !handle.number_; }
  static quilhost_detail::Value* value(const MDataHandle& handle) { return handle.value_; }
  static const quilhost_detail::Attribute* attribute(const MDataHandle& handle) { return handle.attribute_; }
  static MArrayDataHandle arrayHandle(quilhost_detail::ArrayValue* array, const quilhost_detail::Attribute* attribute) {
    return MArrayDataHandle(array, attribute);
  }
  static MArrayDataHandle noArrayHandle() { return MArrayDataHandle(); }

  /// An iterator over only these members of the geometry (ascending), or every point when count is negative.
  static MItGeometry geometryIterator(MObject& geometry, const int* members, int count) {
    return MItGeometry(geometry, members, count);
  }

  /// The vertices of one geometry that joined or left a deformer's set, as one list item.
  static MSelectionList vertexList(std::vector<int> vertices) { return MSelectionList(std::move(vertices)); }
  static const std::vector<int>& vertices(const MSelectionList& list) { return list.vertices_; }
};

}  // namespace quilhost
