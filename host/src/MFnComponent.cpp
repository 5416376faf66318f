/*
 * Manages a set of indices in one of two forms: a complete component stands for 0 up to its count
 * and stores no list, while the other form keeps a sorted list without duplicates. The readers
 * look at the complete flag first to know which form applies. The data is fetched from the
 * attached object on each call, so function sets attached to the same component see each other's
 * changes. An object without component data gives kInvalidParameter.
 */
#include <maya/MFnComponent.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MIntArray.h>
#include <quilhost/hostAccess.h>

#include <algorithm>

#include "host/src/hostModel.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::ComponentData;
using quilhost_detail::report;

namespace {
// Gives null for a null object or one of another kind, which the methods below turn into
// kInvalidParameter.
ComponentData* dataOf(const MObject& object) { return dynamic_cast<ComponentData*>(HostAccess::impl(object).get()); }

// Inserts at the position found by binary search, which keeps the list ascending and free of
// duplicates. Adding 4 to {2, 5, 9} gives {2, 4, 5, 9}; adding 5 changes nothing.
void addSorted(ComponentData& c, int element) {
  auto it = std::lower_bound(c.elements.begin(), c.elements.end(), element);
  if (it == c.elements.end() || *it != element) c.elements.insert(it, element);
}
}  // namespace

MFnComponent::MFnComponent() = default;
MFnComponent::MFnComponent(MObject& object, MStatus* ReturnStatus) { report(ReturnStatus, setObject(object)); }
MFnComponent::MFnComponent(const MObject& object, MStatus* ReturnStatus) { report(ReturnStatus, setObject(object)); }
MFnComponent::~MFnComponent() = default;
// The stand-in's components are all of single indices.
MFn::Type MFnComponent::type() const { return MFn::kSingleIndexedComponent; }

int MFnComponent::elementCount(MStatus* ReturnStatus) const {
  ComponentData* c = dataOf(object());
  report(ReturnStatus, c ? MStatus::kSuccess : MStatus::kInvalidParameter);
  if (!c) return 0;
  // A complete component has no list to measure, so its size is the stored count.
  return c->complete ? c->completeCount : static_cast<int>(c->elements.size());
}

bool MFnComponent::isComplete(MStatus* ReturnStatus) const {
  ComponentData* c = dataOf(object());
  report(ReturnStatus, c ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return c && c->complete;
}

// This is also true when there is no component, because elementCount then returns 0; the status
// tells the two cases apart.
bool MFnComponent::isEmpty(MStatus* ReturnStatus) const { return elementCount(ReturnStatus) == 0; }

MFn::Type MFnComponent::componentType(MStatus* ReturnStatus) const {
  ComponentData* c = dataOf(object());
  report(ReturnStatus, c ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return c ? c->kind : MFn::kInvalid;
}

MFnSingleIndexedComponent::MFnSingleIndexedComponent() = default;
MFnSingleIndexedComponent::MFnSingleIndexedComponent(MObject& object, MStatus* ReturnStatus) {
  report(ReturnStatus, setObject(object));
}
MFnSingleIndexedComponent::MFnSingleIndexedComponent(const MObject& object, MStatus* ReturnStatus) {
  report(ReturnStatus, setObject(object));
}
MFnSingleIndexedComponent::~MFnSingleIndexedComponent() = default;
MFn::Type MFnSingleIndexedComponent::type() const { return MFn::kSingleIndexedComponent; }

MObject MFnSingleIndexedComponent::create(MFn::Type compType, MStatus* ReturnStatus) {
  // Only mesh vertices are supported. Another type gives a null object and leaves the function set
  // attached to what it had.
  if (compType != MFn::kMeshVertComponent) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return MObject();
  }
  auto c = std::make_shared<ComponentData>();
  c->kind = compType;
  MObject made = HostAccess::object(c);
  // Attaches this function set to the new component, so that elements can be added right away.
  report(ReturnStatus, setObject(made));
  return made;
}

MStatus MFnSingleIndexedComponent::addElements(MIntArray& elements) {
  ComponentData* c = dataOf(object());
  if (!c) return MStatus::kInvalidParameter;
  // The whole list is checked before the first insert, so one negative index leaves the component
  // unchanged.
  for (unsigned int i = 0; i < elements.length(); ++i) {
    if (elements[i] < 0) return MStatus::kInvalidParameter;
  }
  for (unsigned int i = 0; i < elements.length(); ++i) addSorted(*c, elements[i]);
  return MStatus::kSuccess;
}

MStatus MFnSingleIndexedComponent::addElement(int element) {
  ComponentData* c = dataOf(object());
  if (!c || element < 0) return MStatus::kInvalidParameter;
  addSorted(*c, element);
  return MStatus::kSuccess;
}

MStatus MFnSingleIndexedComponent::getElements(MIntArray& elements) const {
  // The output is cleared before the check, so it is empty after a failure too.
  elements.clear();
  ComponentData* c = dataOf(object());
  if (!c) return MStatus::kInvalidParameter;
  if (c->complete) {
    // Writes out the implied indices: a count of 4 gives 0, 1, 2, 3.
    for (int i = 0; i < c->completeCount; ++i) elements.append(i);
  } else {
    for (int e : c->elements) elements.append(e);
  }
  return MStatus::kSuccess;
}

int MFnSingleIndexedComponent::element(int index, MStatus* ReturnStatus) const {
  ComponentData* c = dataOf(object());
  const int count = elementCount();
  if (!c || index < 0 || index >= count) {
    report(ReturnStatus, MStatus::kInvalidParameter);
    return -1;
  }
  report(ReturnStatus, MStatus::kSuccess);
  // In a complete component the position is the element itself, so index 7 gives 7. With the list
  // {2, 5, 9}, index 1 gives 5.
  return c->complete ? index : c->elements[static_cast<size_t>(index)];
}

MStatus MFnSingleIndexedComponent::getCompleteData(int& numElements) const {
  ComponentData* c = dataOf(object());
  if (!c) return MStatus::kInvalidParameter;
  // A result of 0 with success can mean a component that is not complete or a complete one with no
  // elements; isComplete tells which.
  numElements = c->complete ? c->completeCount : 0;
  return MStatus::kSuccess;
}

MStatus MFnSingleIndexedComponent::setCompleteData(int numElements) {
  ComponentData* c = dataOf(object());
  if (!c || numElements < 0) return MStatus::kInvalidParameter;
  c->complete = true;
  c->completeCount = numElements;
  // The indices now follow from the count, so the explicit list is dropped: a count of 8 stands
  // for 0 to 7.
  c->elements.clear();
  return MStatus::kSuccess;
}
