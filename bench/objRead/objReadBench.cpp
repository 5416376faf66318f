// readObj on a 1001 x 1001 quad grid (1.002M vertices, about 105 MB) as the command-line host reads its
// inputs: BASE with its text kept, TARGET with its layout, and weights for every vertex. Argument: pieces,
// 1 for one thread, 0 for as many as the cores the process may use.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/run/gridObj.h"
#include "tools/io/objReader.h"
#include "binding/readFile.h"
#include "binding/runPieces.h"
#include "tools/io/weightsFile.h"

namespace {

// Cells along each side, so the mesh has 1001 x 1001 = 1,002,001 vertices. Both data files carry
// 1001 in their names and are reused when present, so a new size needs new names as well.
constexpr int kGrid = 1000;

const std::string& gridPath() {
  static const std::string path = [] {
    std::filesystem::create_directories(QUIL_BENCH_DATA);
    const std::string file = std::string(QUIL_BENCH_DATA) + "/objRead1001.obj";
    if (!std::filesystem::exists(file)) gridobj::write(file, kGrid, kGrid, 0.5);
    return file;
  }();
  return path;
}

const std::string& weightsPath() {
  static const std::string path = [] {
    const std::string file = std::string(QUIL_BENCH_DATA) + "/objRead1001.weights";
    if (!std::filesystem::exists(file)) {
      std::ofstream out(file);
      // Values climb from 0 to 0.999 and start again every 1000 vertices: k = 1234 writes 0.234.
      for (int k = 0; k < (kGrid + 1) * (kGrid + 1); ++k) out << (k % 1000) * 1e-3 << '\n';
    }
    return file;
  }();
  return path;
}

void readMesh(benchmark::State& state, quil::io::ObjReadOptions options) {
  options.pieces = static_cast<std::size_t>(state.range(0));
  const std::string& path = gridPath();
  for (auto _ : state) {
    // A new mesh every iteration, so its allocation and release are timed and no capacity carries
    // over from the last read.
    quil::io::ObjMesh mesh;
    std::string error;
    if (!quil::io::readObj(path, mesh, error, options)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(mesh.positions.data());
  }
  // One piece means one thread; with any other argument, 0 included, the counter shows what
  // readThreads() returns.
  state.counters["threads"] = static_cast<double>(options.pieces == 1 ? 1 : quil::io::readThreads());
}

void BM_ReadBase(benchmark::State& state) { readMesh(state, {.keepText = true, .layout = false}); }
void BM_ReadTarget(benchmark::State& state) { readMesh(state, {.keepText = false, .layout = true}); }

// The file is read once, before the loop, so only the parsing is timed.
void BM_ReadWeights(benchmark::State& state) {
  std::string text;
  std::string error;
  if (!quil::io::readFile(weightsPath(), text, error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    std::vector<float> weights;
    if (!quil::io::parseWeights(text, "w", (kGrid + 1) * (kGrid + 1), weights, error,
                                static_cast<std::size_t>(state.range(0))))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(weights.data());
  }
}

// Wall time is the measure here, because work done on helper threads would not show in the CPU
// time of the benchmark's own thread.
BENCHMARK(BM_ReadBase)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTarget)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadWeights)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
