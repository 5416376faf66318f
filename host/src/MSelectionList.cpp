/*
 * Holds the selected vertex indices and treats them together as one selection entry, however many
 * there are.
 */
#include <maya/MSelectionList.h>

#include <utility>

MSelectionList::MSelectionList() = default;
MSelectionList::MSelectionList(const MSelectionList& src) = default;
MSelectionList::~MSelectionList() = default;
MSelectionList& MSelectionList::operator=(const MSelectionList& other) = default;
MSelectionList::MSelectionList(std::vector<int> vertices) : vertices_(std::move(vertices)) {}

MStatus MSelectionList::clear() {
  vertices_.clear();
  return MStatus::kSuccess;
}

bool MSelectionList::isEmpty(MStatus* ReturnStatus) const {
  if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
  return vertices_.empty();
}

unsigned int MSelectionList::length(MStatus* ReturnStatus) const {
  if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
  // Forty vertices still give 1, and none gives 0, so this cannot be used as a vertex count.
  return vertices_.empty() ? 0u : 1u;
}
