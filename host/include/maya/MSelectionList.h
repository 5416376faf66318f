/*
 * Declares the ordered list through which nodes, DAG paths with components and plugs are passed
 * around. Items go in through the add and merge overloads and come out by index through getters
 * that fill a reference and report by status. HostAccess also uses it to carry the vertices that
 * join or leave a deformer's set.
 */
#pragma once
#include <maya/MTypes.h>

#include <vector>

#include <maya/MObject.h>
#include <maya/MStatus.h>

namespace quilhost {
class HostAccess;
}
namespace quilhost_detail {
// Left incomplete here, so the members that create, copy or destroy items_ must be defined where
// the full struct is visible.
struct SelectionItem;
}

QUIL_API_NAMESPACE_OPEN

class MDagPath;
class MPlug;
class MString;
class MStringArray;

/// A list of items: dependency nodes, DAG paths with components, or plugs.
class MSelectionList {
 public:
  enum MergeStrategy { kMergeNormal = 0, kXORWithList, kRemoveFromList };

  MSelectionList();
  MSelectionList(const MSelectionList& src);
  virtual ~MSelectionList();
  MSelectionList& operator=(const MSelectionList& other);
  MStatus clear();
  bool isEmpty(MStatus* ReturnStatus = nullptr) const;
  unsigned int length(MStatus* ReturnStatus = nullptr) const;
  /// Adds what the name matches: a node by name, or a plug as node.attribute.
  MStatus add(const MString& matchString, const bool searchChildNamespacesToo = false);
  MStatus add(const MObject& object, const bool mergeWithExisting = false);
  MStatus add(const MDagPath& object, const MObject& component = MObject::kNullObj,
              const bool mergeWithExisting = false);
  MStatus add(const MPlug& plug, const bool mergeWithExisting = false);
  MStatus getDependNode(unsigned int index, MObject& depNode) const;
  // Leaving component out binds this writable reference to the shared MObject::kNullObj, so an
  // implementation has to tell that case apart before storing a component.
  MStatus getDagPath(unsigned int index, MDagPath& dagPath, MObject& component = MObject::kNullObj) const;
  MStatus getPlug(unsigned int index, MPlug& plug) const;
  MStatus getSelectionStrings(MStringArray& array) const;
  MStatus merge(const MSelectionList& other, const MergeStrategy strategy = kMergeNormal);
  MStatus merge(const MDagPath& object, const MObject& component = MObject::kNullObj,
                const MergeStrategy strategy = kMergeNormal);

 private:
  friend class ::quilhost::HostAccess;
  std::vector<quilhost_detail::SelectionItem> items_;
};

QUIL_API_NAMESPACE_CLOSE
