#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/correspondence.h"

namespace quil {

/// What one search found: the correspondence (three target vertices and the barycentric weights of a UV
/// position in their UV triangle), and whether the position lay inside its triangle.
struct SearchResult {
  Correspondence correspondence;
  bool inside = false;
};

/// Working lists of a search, reused from point to point and read by the caller between searches.
struct SearchScratch {
  std::vector<double> uvDistances;
  std::vector<int32_t> candidates;
  std::vector<double> minDistances;
};

/// Shows one info line.
using InfoSink = std::function<void(const std::string&)>;

}  // namespace quil
