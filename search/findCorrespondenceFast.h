#pragma once

#include "search/correspondence.h"
#include "search/uvIndex.h"

#include <cstdint>
#include <string>

namespace quil {

/// Finds the target triangle in UV space that holds a point, using a UV index.
///
/// Gives the very result of findCorrespondence, bit for bit, for every input: the same
/// correspondence, info lines, failureCount, candidates and minDistances. The 50 selection passes
/// are derived from the nearest vertices found in the index instead of from full scans.
///
/// @param[in] index  UV index of the target
/// @param[in] pointU, pointV  UV position searched for
/// @param[in] currentIndex  index of the point, shown in the failure line
/// @param[out] scratch  candidates and minDistances as findCorrespondence leaves them;
///   uvDistances likewise when fillDistances, else empty
/// @param[out] message  text the info lines are composed in (each starts with an assignment)
/// @param[in,out] failureCount  raised by one on failure
/// @param[in] info  shows one info line; may be empty
/// @param[in] fillDistances  whether to compute all #n entries of uvDistances (costs O(n))
/// @return the correspondence, and whether the point was found inside its triangle
SearchResult findCorrespondenceFast(const UvIndex& index, float pointU, float pointV, int32_t currentIndex,
                                    SearchScratch& scratch, std::string& message, uint32_t& failureCount,
                                    const InfoSink& info, bool fillDistances);

}  // namespace quil
