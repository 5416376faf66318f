#pragma once

#include <cstdint>

namespace quil::detail {

/// Selection passes per search, hence the length of candidates and minDistances before the tries.
inline constexpr int32_t kSelectionPasses = 50;
/// Running minimum each selection pass starts from.
inline constexpr double kPassStart = 10000.0;
/// Value a pass writes over the distance of the vertex it chose.
inline constexpr double kChosenMark = 1000.0;
/// Most triangle tries a search makes.
inline constexpr int32_t kTryLimit = 50;

}  // namespace quil::detail
