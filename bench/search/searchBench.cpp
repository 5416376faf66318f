/*
 * Times the UV correspondence searches and the building of the UV index on synthetic layouts.
 * Targets and query points are jittered grids of the same size with different seeds, so queries
 * fall near target vertices without matching them. searchPoints prepares a search once, forces its
 * lazy work with a far query, and then times one find per iteration. The reference and the fast
 * search share that path, so their figures compare directly at 10000 vertices, the size both run.
 */
#include "search/correspondenceSearch.h"
#include "search/uvIndex.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Layout {
  std::vector<float> u;
  std::vector<float> v;
  std::vector<int32_t> vertexUvIndex;
};

// A jittered grid of about n vertices in [0, 1]^2, row by row as a mesh would list them.
Layout jitteredGrid(int64_t n, uint32_t seed) {
  // Rounded down to a full square: 100000 gives side 316 and 99,856 vertices.
  const int side = static_cast<int>(std::sqrt(static_cast<double>(n)));
  const float step = 1.0f / static_cast<float>(side);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> jitter(-0.3f * step, 0.3f * step);
  Layout layout;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      // The jitter of 0.3 step around the cell's centre keeps each vertex between 0.2 and 0.8 of
      // its own cell, hence inside [0, 1].
      layout.u.push_back((static_cast<float>(c) + 0.5f) * step + jitter(rng));
      layout.v.push_back((static_cast<float>(r) + 0.5f) * step + jitter(rng));
      // Each vertex has its own UV, so the index is the identity: 0, 1, 2 and so on.
      layout.vertexUvIndex.push_back(static_cast<int32_t>(layout.vertexUvIndex.size()));
    }
  }
  return layout;
}

void searchPoints(benchmark::State& state, std::unique_ptr<quil::CorrespondenceSearch> search) {
  const Layout target = jitteredGrid(state.range(0), 1);
  const Layout points = jitteredGrid(state.range(0), 2);
  search->prepare(target.u, target.v, target.vertexUvIndex);
  quil::SearchScratch scratch;
  std::string message;
  uint32_t failureCount = 0;
  const quil::InfoSink info = [](const std::string&) {};
  // The kd-tree is built on the first query the grid cannot answer (one far outside the target is such a
  // query): build it here, so that the loop times the search alone.
  benchmark::DoNotOptimize(search->find(-10.0f, -10.0f, 0, scratch, message, failureCount, info, false));
  // The far query above must not count among the failures reported for the loop.
  failureCount = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        search->find(points.u[i], points.v[i], static_cast<int32_t>(i), scratch, message, failureCount, info, false));
    // Starts over after the last point, as the library may run more iterations than there are
    // points.
    i = (i + 1) % points.u.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["failures"] = static_cast<double>(failureCount);
}

void BM_ReferenceSearch(benchmark::State& state) { searchPoints(state, quil::makeReferenceSearch()); }
BENCHMARK(BM_ReferenceSearch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FastSearch(benchmark::State& state) { searchPoints(state, quil::makeFastSearch()); }
BENCHMARK(BM_FastSearch)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_UvIndexBuild(benchmark::State& state) {
  const Layout target = jitteredGrid(state.range(0), 1);
  for (auto _ : state) {
    // Built and destroyed within the iteration, so the time covers both.
    quil::UvIndex index(target.u, target.v, target.vertexUvIndex);
    benchmark::DoNotOptimize(index);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UvIndexBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
