#pragma once
// What the host itself reaches inside the API's objects and a plug-in never
// can: the API classes keep these members private and name this class their
// friend, so that their public side is the host's own.
#include <memory>
#include <vector>

#include <maya/MArgList.h>
#include <maya/MArgParser.h>
#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MHostArray.h>
#include <maya/MItGeometry.h>
#include <maya/MDagPath.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPxCommand.h>
#include <maya/MPxNode.h>
#include <maya/MSelectionList.h>
#include <maya/MSyntax.h>

namespace quilhost_detail {
struct ArgWord;
struct ParsedArgs;
struct SelectionItem;
struct SyntaxData;
}  // namespace quilhost_detail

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
  static MSelectionList vertexList(std::vector<int> vertices);
  /// The vertices of a list's first item; empty when it has none.
  static std::vector<int> vertices(const MSelectionList& list);
  static std::vector<quilhost_detail::SelectionItem>& items(MSelectionList& list) { return list.items_; }
  static const std::vector<quilhost_detail::SelectionItem>& items(const MSelectionList& list) { return list.items_; }

  /// A command's words, its syntax, what its parser read, and the host's record of a command object.
  static std::vector<quilhost_detail::ArgWord>& words(MArgList& list) { return list.words_; }
  static const std::vector<quilhost_detail::ArgWord>& words(const MArgList& list) { return list.words_; }
  static const quilhost_detail::SyntaxData& syntax(const MSyntax& syntax) { return *syntax.data_; }
  static const quilhost_detail::ParsedArgs* parsed(const MArgParser& parser) { return parser.parsed_.get(); }
  static void*& commandData(MPxCommand& command) { return command.instance; }

  /// A plug's parts, and a plug made of them.
  static quilhost_detail::NodeRecord* plugNode(const MPlug& plug) { return plug.node_; }
  static const quilhost_detail::Attribute* plugAttribute(const MPlug& plug) { return plug.attribute_; }
  static int64_t plugLogical(const MPlug& plug) { return plug.logical_; }
  static int64_t plugParentLogical(const MPlug& plug) { return plug.parentLogical_; }
  static MPlug plug(quilhost_detail::NodeRecord* node, const quilhost_detail::Attribute* attribute, int64_t logical,
                    int64_t parentLogical) {
    MPlug p;
    p.node_ = node;
    p.attribute_ = attribute;
    p.logical_ = logical;
    p.parentLogical_ = parentLogical;
    return p;
  }

  /// The node a DAG path ends at.
  static MObject& dagNode(MDagPath& path) { return path.node_; }
  static const MObject& dagNode(const MDagPath& path) { return path.node_; }
};

}  // namespace quilhost
