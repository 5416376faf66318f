/*
 * Keeps an ordered list of selected nodes, components and plugs, and combines such lists. The add
 * overloads reject input that names nothing, turn the rest into items and pass them to addItem;
 * merge applies its strategy with the same sameItem comparison. vertexList and vertices carry
 * plain vertex numbers into and out of a list by way of a component item that has no node.
 */
#include <maya/MDagPath.h>
#include <maya/MPlug.h>
#include <maya/MSelectionList.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <quilhost/hostAccess.h>

#include <algorithm>
#include <utility>

#include "host/src/commandModel.h"
#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::NodeRecord;
using quilhost_detail::report;
using quilhost_detail::SelectionItem;

namespace {
bool sameItem(const SelectionItem& a, const SelectionItem& b) {
  // Plugs are compared only when both items are plugs, so a node item and a plug item on that node
  // stay distinct.
  return a.node == b.node && a.component == b.component && a.isPlug == b.isPlug && (!a.isPlug || a.plug == b.plug);
}

// Adds an item, or with merging first drops an equal one already there.
void addItem(std::vector<SelectionItem>& items, SelectionItem item, bool merge) {
  if (merge) {
    // Dropping the old item and pushing the new one at the end moves a repeat: A, B plus A becomes
    // B, A.
    items.erase(std::remove_if(items.begin(), items.end(), [&](const SelectionItem& x) { return sameItem(x, item); }),
                items.end());
  }
  items.push_back(std::move(item));
}

std::string itemName(const SelectionItem& item) {
  if (item.isPlug) return item.plug.name().asChar();
  auto* rec = dynamic_cast<NodeRecord*>(HostAccess::impl(item.node).get());
  if (!rec) return std::string();
  // A node with a transform gets its DAG path: transform t and name s give |t|s. Without one the
  // bare name is used.
  return rec->transform.empty() ? rec->name : "|" + rec->transform + "|" + rec->name;
}
}  // namespace

MSelectionList::MSelectionList() = default;
MSelectionList::MSelectionList(const MSelectionList& src) = default;
MSelectionList::~MSelectionList() = default;
MSelectionList& MSelectionList::operator=(const MSelectionList& other) = default;

MStatus MSelectionList::clear() {
  items_.clear();
  return MStatus::kSuccess;
}

bool MSelectionList::isEmpty(MStatus* ReturnStatus) const {
  report(ReturnStatus, MStatus::kSuccess);
  return items_.empty();
}

unsigned int MSelectionList::length(MStatus* ReturnStatus) const {
  report(ReturnStatus, MStatus::kSuccess);
  return static_cast<unsigned int>(items_.size());
}

MStatus MSelectionList::add(const MString& matchString, const bool) {
  std::vector<SelectionItem> found;
  if (!quilhost_detail::matchName(matchString.asChar(), found)) return MStatus::kInvalidParameter;
  // Merging is always on here, whatever flag the caller passes. One string may match several
  // items.
  for (auto& item : found) addItem(items_, std::move(item), true);
  return MStatus::kSuccess;
}

MStatus MSelectionList::add(const MObject& object, const bool mergeWithExisting) {
  if (object.isNull()) return MStatus::kInvalidParameter;
  addItem(items_, {object, MObject(), false, MPlug()}, mergeWithExisting);
  return MStatus::kSuccess;
}

MStatus MSelectionList::add(const MDagPath& object, const MObject& component, const bool mergeWithExisting) {
  if (!object.isValid()) return MStatus::kInvalidParameter;
  addItem(items_, {object.node(), component, false, MPlug()}, mergeWithExisting);
  return MStatus::kSuccess;
}

MStatus MSelectionList::add(const MPlug& plug, const bool mergeWithExisting) {
  if (plug.isNull()) return MStatus::kInvalidParameter;
  addItem(items_, {plug.node(), MObject(), true, plug}, mergeWithExisting);
  return MStatus::kSuccess;
}

MStatus MSelectionList::getDependNode(unsigned int index, MObject& depNode) const {
  // An item made by vertexList has a component but a null node, and is refused here.
  if (index >= items_.size() || items_[index].node.isNull()) return MStatus::kInvalidParameter;
  depNode = items_[index].node;
  return MStatus::kSuccess;
}

MStatus MSelectionList::getDagPath(unsigned int index, MDagPath& dagPath, MObject& component) const {
  if (index >= items_.size()) return MStatus::kInvalidParameter;
  // A dependency node that is not in the DAG has no path.
  if (MDagPath::getAPathTo(items_[index].node, dagPath) != MStatus::kSuccess) return MStatus::kFailure;
  // kNullObj is a shared static that stands for null everywhere, so it must not be overwritten;
  // passing it means the component is not wanted.
  if (&component != &MObject::kNullObj) component = items_[index].component;
  return MStatus::kSuccess;
}

MStatus MSelectionList::getPlug(unsigned int index, MPlug& plug) const {
  if (index >= items_.size() || !items_[index].isPlug) return MStatus::kInvalidParameter;
  plug = items_[index].plug;
  return MStatus::kSuccess;
}

MStatus MSelectionList::getSelectionStrings(MStringArray& array) const {
  array.clear();
  for (const auto& item : items_) array.append(MString(itemName(item).c_str()));
  return MStatus::kSuccess;
}

MStatus MSelectionList::merge(const MSelectionList& other, const MergeStrategy strategy) {
  for (const auto& item : other.items_) {
    auto same = [&](const SelectionItem& x) { return sameItem(x, item); };
    const bool present = std::any_of(items_.begin(), items_.end(), same);
    // With A, B in this list and B, C in the other, kRemoveFromList leaves A, kXORWithList gives
    // A, C, and the other strategies give A, B, C. Unlike in addItem, an item already present
    // keeps its place.
    if (strategy == kRemoveFromList || (strategy == kXORWithList && present)) {
      items_.erase(std::remove_if(items_.begin(), items_.end(), same), items_.end());
    } else if (!present) {
      items_.push_back(item);
    }
  }
  return MStatus::kSuccess;
}

MStatus MSelectionList::merge(const MDagPath& object, const MObject& component, const MergeStrategy strategy) {
  MSelectionList one;
  MStatus s = one.add(object, component);
  if (!s) return s;
  return merge(one, strategy);
}

namespace quilhost {

MSelectionList HostAccess::vertexList(std::vector<int> vertices) {
  MSelectionList list;
  // No vertices give an empty list rather than an item with an empty component; vertices reads
  // both as an empty vector.
  if (vertices.empty()) return list;
  auto component = std::make_shared<quilhost_detail::ComponentData>();
  component->elements = std::move(vertices);
  list.items_.push_back({MObject(), HostAccess::object(component), false, MPlug()});
  return list;
}

std::vector<int> HostAccess::vertices(const MSelectionList& list) {
  if (list.items_.empty()) return {};
  // Only the first item is read. The cast yields null for a missing component or one of another
  // kind, and the result is then empty.
  auto* c = dynamic_cast<quilhost_detail::ComponentData*>(HostAccess::impl(list.items_[0].component).get());
  return c ? c->elements : std::vector<int>();
}

}  // namespace quilhost
