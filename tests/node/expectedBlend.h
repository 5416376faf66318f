#pragma once
// The blending formulas written out, each coordinate in the bracket order the
// node must keep, so that expected points can be compared bit for bit.
#include <cstddef>
#include <vector>

#include "tests/node/knownBinding.h"

namespace nodetest {

/// One of the four blending modes.
struct Mode {
  bool sameTopo;
  bool absolute;
};

/// New position of one deformed point.
/// @param[in] mode      sameTopo and absolute
/// @param[in] envelope  e, single precision
/// @param[in] weight    w, single precision
/// @param[in] p         #3 position before the blend
/// @param[in] index     geometry index i
/// @param[in] binding   the point's correspondence (read by the interpolated modes)
/// @param[in] in, pre   3 per vertex: inMesh and preMesh positions
/// @return #3 new position
inline std::vector<double> blended(Mode mode, float envelope, float weight, const double* p, size_t index,
                                   const Binding& binding, const std::vector<double>& in,
                                   const std::vector<double>& pre) {
  const double K = static_cast<double>(1.0f - weight * envelope);
  const double E = static_cast<double>(envelope);
  const double W = static_cast<double>(weight);
  const double alpha = static_cast<double>(binding.wa);
  const double beta = static_cast<double>(binding.wb);
  const double gamma = static_cast<double>(binding.wc);
  const auto a = static_cast<size_t>(binding.a), b = static_cast<size_t>(binding.b), c = static_cast<size_t>(binding.c);
  std::vector<double> out(3);
  for (size_t k = 0; k < 3; ++k) {
    if (mode.sameTopo) {
      out[k] = mode.absolute ? K * p[k] + (E * in[3 * index + k]) * W
                             : p[k] + ((in[3 * index + k] - pre[3 * index + k]) * E) * W;
      continue;
    }
    const double target = (alpha * in[3 * a + k] + beta * in[3 * b + k]) + gamma * in[3 * c + k];
    if (mode.absolute) {
      out[k] = K * p[k] + (target * E) * W;
    } else {
      const double reference = (alpha * pre[3 * a + k] + beta * pre[3 * b + k]) + gamma * pre[3 * c + k];
      out[k] = p[k] + ((target - reference) * E) * W;
    }
  }
  return out;
}

/// The target of a point: inMesh vertex i, or the interpolated inMesh position.
inline std::vector<double> targetOf(bool sameTopo, size_t index, const Binding& binding,
                                    const std::vector<double>& in) {
  std::vector<double> out(3);
  for (size_t k = 0; k < 3; ++k) {
    if (sameTopo) {
      out[k] = in[3 * index + k];
    } else {
      out[k] = (static_cast<double>(binding.wa) * in[3 * static_cast<size_t>(binding.a) + k] +
                static_cast<double>(binding.wb) * in[3 * static_cast<size_t>(binding.b) + k]) +
               static_cast<double>(binding.wc) * in[3 * static_cast<size_t>(binding.c) + k];
    }
  }
  return out;
}

/// Every point of a geometry blended; points listed in `kept` stay where they are.
inline std::vector<double> blendedAll(Mode mode, float envelope, const std::vector<float>& weights,
                                      const std::vector<double>& points, const std::vector<Binding>& bindings,
                                      const std::vector<double>& in, const std::vector<double>& pre,
                                      const std::vector<size_t>& kept = {}) {
  std::vector<double> out;
  for (size_t i = 0; i * 3 < points.size(); ++i) {
    bool keep = false;
    for (size_t k : kept) keep = keep || k == i;
    if (keep) {
      out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(3 * i),
                 points.begin() + static_cast<std::ptrdiff_t>(3 * i + 3));
      continue;
    }
    const float w = i < weights.size() ? weights[i] : 1.0f;
    const Binding& b = i < bindings.size() ? bindings[i] : bindings.front();
    const std::vector<double> p = blended(mode, envelope, w, &points[3 * i], i, b, in, pre);
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

}  // namespace nodetest
