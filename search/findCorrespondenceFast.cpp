#include "search/findCorrespondenceFast.h"

#include "search/searchConstants.h"
#include "search/triangleTries.h"
#include "search/uvDistance.h"

#include <algorithm>
#include <array>

namespace quil {
namespace {

static_assert(detail::kSelectionPasses <= static_cast<int32_t>(UvIndex::kMaxNearest));

// Rebuilds what the selection passes append, from the nearest vertices in (distance, index) order.
void selectCandidates(std::span<const UvNeighbor> nearest, bool noVertex, std::vector<int32_t>& candidates,
                      std::vector<double>& minDistances) {
  const std::size_t passes = detail::kSelectionPasses;
  candidates.clear();
  minDistances.clear();
  if (nearest.empty()) {
    // The first pass keeps its start value on index 0; the mark it leaves there is all that
    // later passes find.
    candidates.assign(passes, 0);
    minDistances.push_back(detail::kPassStart);
    minDistances.resize(passes, noVertex ? detail::kPassStart : detail::kChosenMark);
    return;
  }
  // The nearest vertex is always picked, the next ones only while nearer than the mark.
  std::size_t picks = 1;
  while (picks < nearest.size() && nearest[picks].distance < detail::kChosenMark) {
    ++picks;
  }
  int32_t repeated = nearest[0].vertex;
  for (std::size_t i = 0; i < picks; ++i) {
    candidates.push_back(nearest[i].vertex);
    minDistances.push_back(static_cast<double>(nearest[i].distance));
    repeated = std::min(repeated, nearest[i].vertex);
  }
  // Then every pass finds the lowest index holding the mark: a chosen vertex, or one whose
  // distance is the mark itself, which would come next in the order.
  if (picks < nearest.size() && nearest[picks].distance == detail::kChosenMark) {
    repeated = std::min(repeated, nearest[picks].vertex);
  }
  candidates.resize(passes, repeated);
  minDistances.resize(passes, detail::kChosenMark);
}

}  // namespace

SearchResult findCorrespondenceFast(const UvIndex& index, float pointU, float pointV, int32_t currentIndex,
                                    SearchScratch& scratch, std::string& message, uint32_t& failureCount,
                                    const InfoSink& info, bool fillDistances) {
  const std::vector<float>& inU = index.u();
  const std::vector<float>& inV = index.v();
  const std::vector<int32_t>& vertexUvIndex = index.vertexUvIndex();

  std::array<UvNeighbor, detail::kSelectionPasses> nearest;
  const std::size_t found = index.nearest(pointU, pointV, static_cast<float>(detail::kPassStart), nearest);
  selectCandidates(std::span<const UvNeighbor>(nearest.data(), found), vertexUvIndex.empty(), scratch.candidates,
                   scratch.minDistances);

  std::vector<double>& uvDistances = scratch.uvDistances;
  uvDistances.clear();
  if (fillDistances && !vertexUvIndex.empty()) {
    for (const int32_t j : vertexUvIndex) {
      const float d = detail::uvDistance(inU[j], inV[j], pointU, pointV);
      uvDistances.push_back(static_cast<double>(d));
    }
    for (const int32_t chosen : scratch.candidates) {
      uvDistances[chosen] = detail::kChosenMark;
    }
  }

  return detail::triangleTries(inU, inV, vertexUvIndex, pointU, pointV, currentIndex, scratch.candidates, message,
                               failureCount, info);
}

}  // namespace quil
