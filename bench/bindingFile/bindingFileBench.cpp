/*
 * Times turning a million-point binding into bytes, reading those bytes back, and converting its
 * points to the stored arrays and back again. One synthetic binding feeds all three, built before
 * the timed loop so that its cost stays out of the figures, and items processed counts points,
 * which gives a rate per point.
 */
#include "binding/bindingFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using quil::Correspondence;
using quil::io::StoredBinding;

// n points bound to uneven triangles of a target of n vertices, every 97th unbound.
StoredBinding binding(std::int64_t n) {
  StoredBinding b;
  b.targetCount = static_cast<std::uint32_t>(n);
  b.meshKey = 12345;
  b.points.resize(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    // Skipped points keep the value that resize gave them: the first are 5, 102 and 199.
    if (i % 97 == 5) continue;
    // The product is taken in 64 bits and scatters neighbouring points over the target: with n =
    // 1000000, i = 1 gives 7919 and i = 127 gives 5713.
    const auto a = static_cast<std::int32_t>((i * 7919) % n);
    // The three weights sum to one up to rounding: i = 250 gives 0.25, 0.375 and 0.375.
    const float w = static_cast<float>(i % 1000) / 1000.0f;
    b.points[static_cast<std::size_t>(i)] = {a,
                                             static_cast<std::int32_t>((a + 1) % n),
                                             static_cast<std::int32_t>((a + 2) % n),
                                             w,
                                             0.5f * (1.0f - w),
                                             0.5f * (1.0f - w)};
  }
  return b;
}

void BM_EncodeBinding(benchmark::State& state) {
  const StoredBinding b = binding(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(quil::io::encodeBinding(b));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DecodeBinding(benchmark::State& state) {
  const std::string bytes = quil::io::encodeBinding(binding(state.range(0)));
  StoredBinding out;
  std::string error;
  for (auto _ : state) {
    if (!quil::io::decodeBinding(bytes, out, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(out.points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StoredArraysRoundTrip(benchmark::State& state) {
  const StoredBinding b = binding(state.range(0));
  quil::io::StoredArrays arrays;
  for (auto _ : state) {
    quil::io::storedArraysFromPoints(b.points, arrays);
    benchmark::DoNotOptimize(quil::io::pointsFromStoredArrays(arrays, b.baseCount(), b.targetCount));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_EncodeBinding)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBinding)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredArraysRoundTrip)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
