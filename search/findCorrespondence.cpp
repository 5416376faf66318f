/*
 * Lists the UV distance of each target vertex, picks the nearest ones in repeated scans, and hands
 * the picks to the triangle tries, which decide the result. The lists live in the caller's scratch
 * and are cleared first, so their memory is reused.
 */
#include "search/findCorrespondence.h"

#include "search/searchConstants.h"
#include "search/triangleTries.h"
#include "search/uvDistance.h"

namespace quil {

SearchResult findCorrespondence(const std::vector<float>& inU, const std::vector<float>& inV,
                                const std::vector<int32_t>& vertexUvIndex, float pointU, float pointV,
                                int32_t currentIndex, SearchScratch& scratch, std::string& message,
                                uint32_t& failureCount, const InfoSink& info) {
  const int32_t n = static_cast<int32_t>(vertexUvIndex.size());

  std::vector<double>& uvDistances = scratch.uvDistances;
  uvDistances.clear();
  for (int32_t k = 0; k < n; ++k) {
    const int32_t j = vertexUvIndex[k];
    uvDistances.push_back(static_cast<double>(detail::uvDistance(inU[j], inV[j], pointU, pointV)));
  }

  std::vector<int32_t>& candidates = scratch.candidates;
  std::vector<double>& minDistances = scratch.minDistances;
  minDistances.clear();
  candidates.clear();
  // Kept across passes: if no distance is below the start value, the first pass picks index 0.
  int32_t chosen = 0;
  for (int32_t pass = 0; pass < detail::kSelectionPasses; ++pass) {
    double best = detail::kPassStart;
    for (int32_t k = 0; k < n; ++k) {
      // Strict, so the lowest index wins a tie.
      if (uvDistances[k] < best) {
        best = uvDistances[k];
        chosen = k;
      }
    }
    minDistances.push_back(best);
    candidates.push_back(chosen);
    // Without vertices there is no entry to mark.
    if (n > 0) {
      // The mark is still below the start value, so small targets repeat picks: with distances
      // 0.1, 0.2 and 0.3 the passes choose 0, 1, 2 and then 0 each time.
      uvDistances[chosen] = detail::kChosenMark;
    }
  }

  return detail::triangleTries(inU, inV, vertexUvIndex, pointU, pointV, currentIndex, candidates, message, failureCount,
                               info);
}

}  // namespace quil
