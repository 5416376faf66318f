/*
 * Presents the set of a deformer as a Maya set, for reading only. Nothing is stored as a member
 * list: each query goes from the set to its deformer and builds the members anew from the output
 * shapes and the deformer's membership table, so changes to the table show at once. A set whose
 * deformer is gone has no members, yet queries on it still succeed; a null object is what gives
 * kInvalidParameter.
 */
#include <maya/MDagPath.h>
#include <maya/MFnSet.h>
#include <maya/MPlug.h>
#include <maya/MSelectionList.h>
#include <quilhost/hostAccess.h>

#include <algorithm>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::NodeRecord;
using quilhost_detail::report;

namespace {
NodeRecord* deformerOfSet(const MObject& set) {
  auto* s = dynamic_cast<quilhost_detail::DeformerSet*>(HostAccess::impl(set).get());
  // The set holds its deformer weakly, so lock gives null once the node has been destroyed.
  auto rec = s ? s->deformer.lock() : nullptr;
  return rec && rec->user ? rec.get() : nullptr;
}

// The members of a deformer's set: per output shape, its vertices, or a null component for all of them.
std::vector<quilhost_detail::SelectionItem> members(NodeRecord* deformer) {
  std::vector<quilhost_detail::SelectionItem> out;
  if (!deformer) return out;
  for (unsigned int k : quilhost_detail::outputIndices(deformer)) {
    NodeRecord* shape = quilhost_detail::outputShape(deformer, k);
    quilhost_detail::SelectionItem item{HostAccess::object(shape->shared_from_this()), MObject(), false, MPlug()};
    // No entry for the index means the whole shape, marked by a null component. An empty entry
    // means no vertices, so the shape is left out. With outputs 0, 1 and 2 and entries 1: {} and
    // 2: {0, 4}, the result is all of shape 0 and two vertices of shape 2.
    if (auto it = deformer->membership.find(k); it != deformer->membership.end()) {
      if (it->second.empty()) continue;
      auto c = std::make_shared<quilhost_detail::ComponentData>();
      c->elements = it->second;
      item.component = HostAccess::object(c);
    }
    out.push_back(std::move(item));
  }
  return out;
}

bool covers(const quilhost_detail::SelectionItem& item, const MObject& component) {
  if (item.component.isNull()) return true;
  auto* have = dynamic_cast<quilhost_detail::ComponentData*>(HostAccess::impl(item.component).get());
  auto* want = dynamic_cast<quilhost_detail::ComponentData*>(HostAccess::impl(component).get());
  // A null component asks for the whole shape, which an item limited to some vertices cannot
  // cover.
  if (!want) return false;
  // Every wanted vertex has to be present: {0, 2, 4} covers {2, 4} but not {2, 3}. std::includes
  // needs both lists in ascending order.
  return std::includes(have->elements.begin(), have->elements.end(), want->elements.begin(), want->elements.end());
}
}  // namespace

MFnSet::MFnSet() = default;
MFnSet::MFnSet(MObject& object, MStatus* ReturnStatus) { report(ReturnStatus, setObject(object)); }
MFnSet::MFnSet(const MObject& object, MStatus* ReturnStatus) { report(ReturnStatus, setObject(object)); }
MFnSet::~MFnSet() = default;
MFn::Type MFnSet::type() const { return MFn::kSet; }

MStatus MFnSet::getMembers(MSelectionList& list, bool) const {
  list.clear();
  if (object().isNull()) return MStatus::kInvalidParameter;
  HostAccess::items(list) = members(deformerOfSet(object()));
  return MStatus::kSuccess;
}

bool MFnSet::isMember(const MDagPath& object, const MObject& component, MStatus* ReturnStatus) const {
  report(ReturnStatus, this->object().isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  for (const auto& item : members(deformerOfSet(this->object()))) {
    if (item.node == object.node() && covers(item, component)) return true;
  }
  return false;
}

bool MFnSet::isMember(const MObject& object, MStatus* ReturnStatus) const {
  report(ReturnStatus, this->object().isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  for (const auto& item : members(deformerOfSet(this->object()))) {
    // Without a component the question is about the whole shape, so one that is only partly in the
    // set does not count.
    if (item.node == object && item.component.isNull()) return true;
  }
  return false;
}

bool MFnSet::isMember(const MPlug&, MStatus* ReturnStatus) const {
  // A deformer's set holds geometry, never plugs.
  report(ReturnStatus, this->object().isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  return false;
}
