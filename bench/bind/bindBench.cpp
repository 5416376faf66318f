#include "bind/faceBinding.h"
#include "bind/surfaceBinding.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

namespace {

using quil::Mesh;

// A wavy sheet over UV [0, 1]^2: position (u, v, h(u, v)).
void addPoint(Mesh& m, float u, float v) {
  const double du = u, dv = v;
  m.positions.insert(m.positions.end(), {du, dv, 0.1 * std::sin(6.0 * du) * std::cos(5.0 * dv)});
  m.u.push_back(u);
  m.v.push_back(v);
}

// PRE: about n vertices in quads, each vertex with its own UV, as a modelling package exports it.
Mesh quadGrid(std::int64_t n) {
  const int side = static_cast<int>(std::sqrt(static_cast<double>(n)));
  Mesh m;
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      addPoint(m, static_cast<float>(i) / static_cast<float>(side - 1),
               static_cast<float>(j) / static_cast<float>(side - 1));
    }
  }
  for (int j = 0; j + 1 < side; ++j) {
    for (int i = 0; i + 1 < side; ++i) {
      const std::int32_t a = j * side + i;
      m.faceCounts.push_back(4);
      for (const std::int32_t c : {a, a + 1, a + side + 1, a + side}) {
        m.faceVertices.push_back(c);
        m.faceUvs.push_back(c);
      }
    }
  }
  return m;
}

// BASE: about n vertices of another, jittered grid in triangles, slightly inset in UV.
Mesh jitteredTriangles(std::int64_t n, std::uint32_t seed) {
  const int side = static_cast<int>(std::sqrt(static_cast<double>(n))) + 3;
  const float step = 0.98f / static_cast<float>(side - 1);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> jitter(-0.3f * step, 0.3f * step);
  Mesh m;
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      addPoint(m, 0.01f + step * static_cast<float>(i) + jitter(rng),
               0.01f + step * static_cast<float>(j) + jitter(rng));
    }
  }
  for (int j = 0; j + 1 < side; ++j) {
    for (int i = 0; i + 1 < side; ++i) {
      const std::int32_t a = j * side + i;
      for (const std::int32_t c : {a, a + 1, a + side + 1, a, a + side + 1, a + side}) {
        m.faceVertices.push_back(c);
        m.faceUvs.push_back(c);
      }
      m.faceCounts.insert(m.faceCounts.end(), {3, 3});
    }
  }
  return m;
}

void BM_BindToFaces(benchmark::State& state) {
  const Mesh pre = quadGrid(state.range(0));
  const Mesh base = jitteredTriangles(state.range(0), 3);
  for (auto _ : state) {
    const auto bindings = quil::bind::bindToFaces(base, pre, {});
    benchmark::DoNotOptimize(bindings.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(base.vertexCount()));
  state.counters["base"] = static_cast<double>(base.vertexCount());
  state.counters["pre"] = static_cast<double>(pre.vertexCount());
}
BENCHMARK(BM_BindToFaces)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The surface binder on the same meshes: the face binder's places, then the nearest point near each.
void BM_BindBySurface(benchmark::State& state) {
  const Mesh pre = quadGrid(state.range(0));
  const Mesh base = jitteredTriangles(state.range(0), 3);
  for (auto _ : state) {
    const auto bindings = quil::bind::bindToSurface(base, pre, {});
    benchmark::DoNotOptimize(bindings.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(base.vertexCount()));
  state.counters["base"] = static_cast<double>(base.vertexCount());
  state.counters["pre"] = static_cast<double>(pre.vertexCount());
}
BENCHMARK(BM_BindBySurface)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every BASE vertex without a UV: the binder falls back on PRE's surface in 3D.
void BM_BindToSurface(benchmark::State& state) {
  const Mesh pre = quadGrid(state.range(0));
  Mesh base = jitteredTriangles(state.range(0), 3);
  base.faceUvs.clear();
  for (auto _ : state) {
    const auto bindings = quil::bind::bindToFaces(base, pre, {});
    benchmark::DoNotOptimize(bindings.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(base.vertexCount()));
}
BENCHMARK(BM_BindToSurface)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every PRE face carries the whole texture (UVs 0 to 1 on each quad), so every UV lies in every
// face and the 3D position alone decides; BASE has about n vertices on PRE's faces.
void BM_BindToTiledFaces(benchmark::State& state) {
  const int side = static_cast<int>(std::sqrt(static_cast<double>(state.range(0)) / 4.0));
  Mesh pre;
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      const auto first = static_cast<std::int32_t>(pre.vertexCount());
      for (const auto& [di, dj] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        pre.positions.insert(pre.positions.end(), {static_cast<double>(i + di), static_cast<double>(j + dj), 0.0});
        pre.u.push_back(static_cast<float>(di));
        pre.v.push_back(static_cast<float>(dj));
      }
      pre.faceCounts.push_back(4);
      for (std::int32_t c = first; c < first + 4; ++c) {
        pre.faceVertices.push_back(c);
        pre.faceUvs.push_back(c);
      }
    }
  }
  Mesh base;
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> tile(0, side - 1);
  std::uniform_real_distribution<float> local(0.01f, 0.99f);
  for (std::int64_t k = 0; k < state.range(0); ++k) {
    const float s = local(rng), t = local(rng);
    base.positions.insert(base.positions.end(),
                          {tile(rng) + static_cast<double>(s), tile(rng) + static_cast<double>(t), 0.0});
    base.u.push_back(s);
    base.v.push_back(t);
    const auto v = static_cast<std::int32_t>(k);
    base.faceCounts.push_back(3);
    base.faceVertices.insert(base.faceVertices.end(), {v, v, v});
    base.faceUvs.insert(base.faceUvs.end(), {v, v, v});
  }
  for (auto _ : state) {
    const auto bindings = quil::bind::bindToFaces(base, pre, {});
    benchmark::DoNotOptimize(bindings.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BindToTiledFaces)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
