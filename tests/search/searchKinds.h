#pragma once

#include "search/correspondenceSearch.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quil::test {

/// One search implementation, as a factory the suites are run with.
struct SearchKind {
  const char* name;
  std::unique_ptr<CorrespondenceSearch> (*make)();
};

inline void PrintTo(const SearchKind& kind, std::ostream* os) { *os << kind.name; }

inline const SearchKind kSearchKinds[] = {{"Reference", &makeReferenceSearch}, {"Fast", &makeFastSearch}};

/// Target tables: UV coordinates and the UV index of every vertex.
struct Target {
  std::vector<float> u;
  std::vector<float> v;
  std::vector<int32_t> vertexUvIndex;
};

/// A target whose vertex k has its own UV index k.
inline Target ownUvs(std::vector<float> u, std::vector<float> v) {
  Target target{std::move(u), std::move(v), {}};
  for (std::size_t k = 0; k < target.u.size(); ++k) {
    target.vertexUvIndex.push_back(static_cast<int32_t>(k));
  }
  return target;
}

/// What one evaluation keeps across its searches, with the info lines captured.
struct Evaluation {
  SearchScratch scratch;
  std::string message;
  uint32_t failureCount = 0;
  std::vector<std::string> lines;

  SearchResult find(CorrespondenceSearch& search, float pointU, float pointV, int32_t currentIndex,
                    bool fillDistances = true) {
    return search.find(
        pointU, pointV, currentIndex, scratch, message, failureCount,
        [this](const std::string& line) { lines.push_back(line); }, fillDistances);
  }
};

/// head, then copies of fill up to size entries.
template <typename T>
std::vector<T> filled(std::vector<T> head, T fill, std::size_t size) {
  head.resize(size, fill);
  return head;
}

}  // namespace quil::test
