#pragma once
#include <vector>

#include "MStatus.h"
#include <maya/MTypes.h>

namespace quilhost {
class HostAccess;
}

QUIL_API_NAMESPACE_OPEN

/// A list of selected items. The stand-in holds at most one item: the vertices
/// of one geometry that joined or left a deformer's set.
class MSelectionList {
 public:
  MSelectionList();
  MSelectionList(const MSelectionList& src);
  ~MSelectionList();
  MSelectionList& operator=(const MSelectionList& other);
  MStatus clear();
  bool isEmpty(MStatus* ReturnStatus = nullptr) const;
  unsigned int length(MStatus* ReturnStatus = nullptr) const;

 private:
  friend class quilhost::HostAccess;
  // One item made of these vertex indices, or no item when there are none.
  explicit MSelectionList(std::vector<int> vertices);
  std::vector<int> vertices_;
};

QUIL_API_NAMESPACE_CLOSE
