#pragma once

#include "search/correspondence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quil {

/// Finds the target triangle in UV space that holds a point, by brute force.
///
/// Computes the single-precision UV distance to every target vertex, makes 50 selection passes
/// over them (each takes the lowest index of the smallest distance below 10000.0 and marks it
/// 1000.0), then up to 50 triangle tries on the first three remaining picks, dropping every
/// corner whose weight is negative. A point not inside after 50 tries is counted, reported by two
/// info lines ("Not inside---<currentIndex>-----at---<tries>", then "\nFails:  <failureCount>")
/// and given the weights (1, 0, 0) on the first three remaining picks.
///
/// Beyond that:
///  - when fewer than three picks remain for a try, the search stops there and fails the same
///    way (count, both lines with the tries made so far), naming the first pick of the
///    selection, the nearest vertex, for all three corners;
///  - with no target vertex it fails at once: indices 0, weights (1, 0, 0), tries 0, and every
///    selection pass yields 10000.0 on index 0.
///
/// @param[in] inU, inV  #UV lists of target UV coordinates
/// @param[in] vertexUvIndex  #n list of UV indices, one per target vertex
/// @param[in] pointU, pointV  UV position searched for
/// @param[in] currentIndex  index of the point, shown in the failure line
/// @param[out] scratch  uvDistances: #n distances, 1000.0 where chosen; candidates: the 50 picks
///   less those the tries removed; minDistances: the 50 values the passes chose
/// @param[out] message  text the info lines are composed in (each starts with an assignment)
/// @param[in,out] failureCount  raised by one on failure
/// @param[in] info  shows one info line; may be empty
/// @return the correspondence, and whether the point was found inside its triangle
/// \pre inU.size() == inV.size(), every entry of vertexUvIndex in [0, inU.size()), and
///   vertexUvIndex non-empty (an empty one is handled as above)
SearchResult findCorrespondence(const std::vector<float>& inU, const std::vector<float>& inV,
                                const std::vector<int32_t>& vertexUvIndex, float pointU, float pointV,
                                int32_t currentIndex, SearchScratch& scratch, std::string& message,
                                uint32_t& failureCount, const InfoSink& info);

}  // namespace quil
