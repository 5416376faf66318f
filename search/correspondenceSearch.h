#pragma once

#include "search/correspondence.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quil {

/// A correspondence search over one target, so that callers can run either implementation.
class CorrespondenceSearch {
 public:
  virtual ~CorrespondenceSearch();

  /// Takes the target's tables for the searches that follow; they must outlive those searches.
  /// @param[in] inU, inV  #UV lists of target UV coordinates
  /// @param[in] vertexUvIndex  #n list of UV indices, one per target vertex
  /// \pre inU.size() == inV.size() and every entry of vertexUvIndex in [0, inU.size())
  virtual void prepare(const std::vector<float>& inU, const std::vector<float>& inV,
                       const std::vector<int32_t>& vertexUvIndex) = 0;

  /// Searches one point, as findCorrespondence does; before any prepare the target is empty.
  /// @param[in] fillDistances  whether uvDistances must be filled; the reference always fills it
  /// (other parameters as in findCorrespondenceFast)
  virtual SearchResult find(float pointU, float pointV, int32_t currentIndex, SearchScratch& scratch,
                            std::string& message, uint32_t& failureCount, const InfoSink& info, bool fillDistances) = 0;
};

/// @return a search that runs findCorrespondence, 50 scans of all vertices per point
std::unique_ptr<CorrespondenceSearch> makeReferenceSearch();

/// @return a search that runs findCorrespondenceFast on a UvIndex built by prepare
std::unique_ptr<CorrespondenceSearch> makeFastSearch();

}  // namespace quil
