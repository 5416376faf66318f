/*
 * Puts the brute-force scan and the indexed search behind one interface, so that a caller prepares
 * a target once and then searches point after point. One class keeps pointers to the caller's
 * tables, the other builds an index from them; both pass each search on to a free function and
 * store no result.
 */
#include "search/correspondenceSearch.h"

#include "search/findCorrespondence.h"
#include "search/findCorrespondenceFast.h"
#include "search/uvIndex.h"

namespace quil {
namespace {

// Empty tables that stand in until prepare is called, so that an early find sees zero vertices
// instead of a null pointer.
const std::vector<float> kNoCoordinates;
const std::vector<int32_t> kNoVertices;

class ReferenceSearch final : public CorrespondenceSearch {
 public:
  void prepare(const std::vector<float>& inU, const std::vector<float>& inV,
               const std::vector<int32_t>& vertexUvIndex) override {
    // Only addresses are kept, so preparing costs nothing per vertex, and a later change to the
    // vectors shows in the next find.
    inU_ = &inU;
    inV_ = &inV;
    vertexUvIndex_ = &vertexUvIndex;
  }

  SearchResult find(float pointU, float pointV, int32_t currentIndex, SearchScratch& scratch, std::string& message,
                    uint32_t& failureCount, const InfoSink& info, bool /*fillDistances*/) override {
    // The flag is not passed on because the scan needs all distances for its own selection.
    return findCorrespondence(*inU_, *inV_, *vertexUvIndex_, pointU, pointV, currentIndex, scratch, message,
                              failureCount, info);
  }

 private:
  const std::vector<float>* inU_ = &kNoCoordinates;
  const std::vector<float>* inV_ = &kNoCoordinates;
  const std::vector<int32_t>* vertexUvIndex_ = &kNoVertices;
};

class FastSearch final : public CorrespondenceSearch {
 public:
  void prepare(const std::vector<float>& inU, const std::vector<float>& inV,
               const std::vector<int32_t>& vertexUvIndex) override {
    // Replaces the whole index, so nothing of an earlier target remains.
    index_ = UvIndex(inU, inV, vertexUvIndex);
  }

  SearchResult find(float pointU, float pointV, int32_t currentIndex, SearchScratch& scratch, std::string& message,
                    uint32_t& failureCount, const InfoSink& info, bool fillDistances) override {
    return findCorrespondenceFast(index_, pointU, pointV, currentIndex, scratch, message, failureCount, info,
                                  fillDistances);
  }

 private:
  UvIndex index_{kNoCoordinates, kNoCoordinates, kNoVertices};
};

}  // namespace

CorrespondenceSearch::~CorrespondenceSearch() = default;

std::unique_ptr<CorrespondenceSearch> makeReferenceSearch() { return std::make_unique<ReferenceSearch>(); }

std::unique_ptr<CorrespondenceSearch> makeFastSearch() { return std::make_unique<FastSearch>(); }

}  // namespace quil
