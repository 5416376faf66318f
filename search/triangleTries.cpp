/*
 * Solves for the barycentric weights of a point in the triangle of the first three picks, and
 * drops corners with negative weights so that later picks move up, until a triangle holds the
 * point or the tries run out. Failures leave through notInside, which does the counting and
 * reporting and builds the fallback result.
 */
#include "search/triangleTries.h"

#include "common/nodeMessages.h"
#include "search/searchConstants.h"

namespace quil::detail {
namespace {

void show(const InfoSink& info, const std::string& line) {
  if (info) {
    info(line);
  }
}

SearchResult notInside(int32_t currentIndex, int32_t tries, int32_t firstPick, const std::vector<int32_t>& candidates,
                       std::string& message, uint32_t& failureCount, const InfoSink& info) {
  // Raised before the lines are composed, so the second one already includes this failure.
  ++failureCount;
  message = messages::kNotInside;
  message += std::to_string(currentIndex);
  message += messages::kNotInsideAt;
  message += std::to_string(tries);
  show(info, message);
  message = "\nFails:  ";
  message += std::to_string(failureCount);
  show(info, message);

  SearchResult result;
  result.correspondence = {firstPick, firstPick, firstPick, 1.0f, 0.0f, 0.0f};
  // These are the picks left after the removals, so corner a need not be the nearest vertex any
  // more.
  if (candidates.size() >= 3) {
    result.correspondence.a = candidates[0];
    result.correspondence.b = candidates[1];
    result.correspondence.c = candidates[2];
  }
  return result;
}

}  // namespace

SearchResult triangleTries(const std::vector<float>& inU, const std::vector<float>& inV,
                           const std::vector<int32_t>& vertexUvIndex, float pointU, float pointV, int32_t currentIndex,
                           std::vector<int32_t>& candidates, std::string& message, uint32_t& failureCount,
                           const InfoSink& info) {
  // Saved now because the tries may erase the front entry.
  const int32_t firstPick = candidates.empty() ? 0 : candidates.front();
  const double pu = pointU;
  const double pv = pointV;
  // Negative start values make the loop run at least once.
  float s = -1.0f;
  float t = -1.0f;
  float wA = -1.0f;
  int32_t tries = 0;
  // Written as a negation so that NaN weights count as not inside. Three equal picks give 0 / 0;
  // no comparison then removes a corner, and the same triangle is tried until the limit.
  while (!(t >= 0.0f && s >= 0.0f && t + s < 1.0f)) {
    // Without three picks, or without a vertex they could name, there is no triangle to try.
    if (tries >= kTryLimit || candidates.size() < 3 || vertexUvIndex.empty()) {
      return notInside(currentIndex, tries, firstPick, candidates, message, failureCount, info);
    }
    const int32_t ja = vertexUvIndex[candidates[0]];
    const int32_t jb = vertexUvIndex[candidates[1]];
    const int32_t jc = vertexUvIndex[candidates[2]];
    const double au = inU[ja];
    const double av = inV[ja];
    const double e1u = static_cast<double>(inU[jb]) - au;
    const double e1v = static_cast<double>(inV[jb]) - av;
    const double e2u = static_cast<double>(inU[jc]) - au;
    const double e2v = static_cast<double>(inV[jc]) - av;
    const double qu = pu - au;
    const double qv = pv - av;

    const float d11 = static_cast<float>(e1u * e1u + e1v * e1v);
    const float d12 = static_cast<float>(e1u * e2u + e1v * e2v);
    const float d22 = static_cast<float>(e2u * e2u + e2v * e2v);
    const float q1 = static_cast<float>(qu * e1u + qv * e1v);
    const float q2 = static_cast<float>(qu * e2u + qv * e2v);

    // Solves q = s * e1 + t * e2 by Cramer's rule. For a (0, 0), b (1, 0), c (0, 1) and the point
    // (-0.2, 0.5), den is 1, s = -0.2, t = 0.5 and wA = 0.7: b is dropped, c becomes the second
    // corner and the fourth pick the third.
    const float den = d22 * d11 - d12 * d12;
    s = (q1 * d22 - q2 * d12) / den;
    t = (q2 * d11 - q1 * d12) / den;
    wA = (1.0f - s) - t;

    // Highest entry first, so each removal takes out exactly the corner whose weight is negative.
    if (t < 0.0f) {
      candidates.erase(candidates.begin() + 2);
    }
    if (s < 0.0f) {
      candidates.erase(candidates.begin() + 1);
    }
    if (wA < 0.0f) {
      candidates.erase(candidates.begin());
    }
    ++tries;
  }
  // A try that removed a corner never passes the inside test, so three entries remain here.
  return {{candidates[0], candidates[1], candidates[2], wA, s, t}, true};
}

}  // namespace quil::detail
