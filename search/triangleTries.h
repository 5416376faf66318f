#pragma once

#include "search/correspondence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quil::detail {

/// Triangle tries on the picks of the selection, shared by every search.
/// Tries the first three entries of candidates as a UV triangle around the point, removing each
/// corner whose weight comes out negative, up to 50 tries. On failure counts it, shows the two info
/// lines and returns weights (1, 0, 0); with fewer than three candidates left, or no target vertex,
/// it fails at once and names the first pick for all three corners.
/// @param[in] inU, inV  #UV lists of target UV coordinates
/// @param[in] vertexUvIndex  #n list of UV indices, one per target vertex
/// @param[in] pointU, pointV  UV position searched for
/// @param[in] currentIndex  index shown in the failure line
/// @param[in,out] candidates  picks of the selection in order of nearness; left as the tries
///   leave it
/// @param[out] message  text the info lines are composed in
/// @param[in,out] failureCount  raised by one on failure
/// @param[in] info  shows one info line; may be empty
SearchResult triangleTries(const std::vector<float>& inU, const std::vector<float>& inV,
                           const std::vector<int32_t>& vertexUvIndex, float pointU, float pointV, int32_t currentIndex,
                           std::vector<int32_t>& candidates, std::string& message, uint32_t& failureCount,
                           const InfoSink& info);

}  // namespace quil::detail
