// deform called through the stand-in host: first builds, steady-state
// evaluations, and the floor an evaluation cannot go below.
#include <benchmark/benchmark.h>

#include <maya/MFnData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnTypedAttribute.h>
#define MNoVersionString  // not a module: it exports no API level
#include <maya/MFnPlugin.h>
#include <maya/MItGeometry.h>
#include <maya/MPointArray.h>
#include <maya/MPxDeformerNode.h>
#include <quilhost/session.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/benchMeshes.h"

namespace {

// Each size is built on first use and kept until the program ends, so the reference stays valid
// and later benchmarks skip the cost. The count is only near n: 20000 gives 140 cells a side,
// hence 141 x 141 = 19881 vertices.
const quil::Mesh& targetMesh(int n) {
  static std::map<int, std::unique_ptr<quil::Mesh>> cache;
  auto& m = cache[n];
  if (!m) m = std::make_unique<quil::Mesh>(benchmesh::grid(benchmesh::side(n), benchmesh::side(n), 0.0f, 0.1));
  return *m;
}

const quil::Mesh& deformedMesh(int m) {
  static std::map<int, std::unique_ptr<quil::Mesh>> cache;
  auto& d = cache[m];
  // Another resolution, inset, so that its vertices fall inside target triangles.
  if (!d) d = std::make_unique<quil::Mesh>(benchmesh::grid(benchmesh::side(m) + 1, benchmesh::side(m), 0.0013f, 0.0));
  return *d;
}

// Works on its own copy, so the cached mesh keeps its wave. Positions are x y z triples, so
// starting at 2 in steps of 3 clears each z.
quil::Mesh flat(quil::Mesh mesh) {
  for (size_t i = 2; i < mesh.positions.size(); i += 3) mesh.positions[i] = 0.0;
  return mesh;
}

// A session with one quilMorph node, fully connected and painted but not yet evaluated, so the
// caller decides whether the first build is timed.
struct Rig {
  quilhost::Session session;
  MObject node;

  explicit Rig(const std::string& module, int m, int n) {
    std::string error;
    // A module that fails to load ends the whole program, not just this benchmark.
    if (!session.loadModule(module, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    node = session.createNode("quilMorph", error);
    // PRE and TARGET come from the same grid, so their vertices match one to one and the wave in z
    // is the only difference between them.
    session.connectMesh(node, "preMesh", flat(targetMesh(n)), error);
    session.connectMesh(node, "inMesh", targetMesh(n), error);
    session.setInputGeometry(node, 0, deformedMesh(m), error);
    // One full weight for each deformed vertex, so no point is left out by painting.
    std::vector<float> weights(deformedMesh(m).vertexCount(), 1.0f);
    session.paintWeights(node, 0, weights);
  }
};

// Each timed call has to find a node with nothing bound, so every iteration first undoes the build
// of the one before, with the clock stopped.
void firstBuild(benchmark::State& state, const std::string& module) {
  const int m = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  Rig rig(module, m, n);
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* a : {"pointsA", "pointsB", "pointsC", "weightsA", "weightsB", "weightsC"}) {
      rig.session.setArray(rig.node, a, {}, {});
    }
    // Lists emptied by a disconnection; the stored arrays are empty, so the next call builds.
    rig.session.disconnect(rig.node, "preMesh");
    // The node has to run once while preMesh is missing. Reconnecting straight away would take it
    // from one connected state to the next with no deform in between to empty its lists.
    rig.session.runDeform(rig.node, 0);
    std::string error;
    rig.session.connectMesh(rig.node, "preMesh", flat(targetMesh(n)), error);
    // Kept off the clock here and before the loop in the other benchmarks, so all of them time
    // runDeform alone.
    rig.session.prepareOutput(rig.node, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(rig.session.runDeform(rig.node, 0));
  }
  // Reports the real count, not m: for m = 10000 the grid is 101 x 100, which is 10100 points.
  state.counters["points"] = static_cast<double>(deformedMesh(m).vertexCount());
}

void BM_FirstBuildFast(benchmark::State& state) { firstBuild(state, QUIL_PLUGIN_PATH); }
void BM_FirstBuildReference(benchmark::State& state) { firstBuild(state, QUIL_REFERENCE_PLUGIN_PATH); }

void BM_SteadyState(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  Rig rig(QUIL_PLUGIN_PATH, m, n);
  rig.session.evaluate(rig.node, 0);  // binds
  rig.session.prepareOutput(rig.node, 0);
  for (auto _ : state) benchmark::DoNotOptimize(rig.session.runDeform(rig.node, 0));
}

// The floor: read both meshes' points once, read and write every point through the iterator.
class FloorDeformer : public MPxDeformerNode {
 public:
  // Shared by every node of the type and filled by initialize, so the type must be registered
  // before a node is created or deform runs.
  static MObject inMesh;
  static MObject preMesh;
  static void* creator() { return new FloorDeformer(); }
  static MStatus initialize() {
    MFnTypedAttribute typed;
    inMesh = typed.create("inMesh", "im", MFnData::kMesh);
    addAttribute(inMesh);
    preMesh = typed.create("preMesh", "sm", MFnData::kMesh);
    addAttribute(preMesh);
    return MStatus::kSuccess;
  }
  MStatus deform(MDataBlock& block, MItGeometry& iter, const MMatrix&, unsigned int) override {
    // The arrays are members, so their storage can be reused from one call to the next.
    MFnMesh(block.inputValue(inMesh).asMesh()).getPoints(in_);
    MFnMesh(block.inputValue(preMesh).asMesh()).getPoints(pre_);
    for (iter.reset(); !iter.isDone(); iter.next()) {
      // Written back unchanged, with no weight or envelope read, so what remains is the cost of
      // the iterator itself.
      MPoint p = iter.position();
      iter.setPosition(p);
    }
    return MStatus::kSuccess;
  }

 private:
  MPointArray in_, pre_;
};
MObject FloorDeformer::inMesh;
MObject FloorDeformer::preMesh;

void BM_FloorLoop(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  quilhost::Session session;
  // The deformer is compiled into this program, so it is registered by hand through a plug-in
  // object from the session; no module is loaded.
  MObject plugin = session.pluginObject("floor");
  MFnPlugin fn(plugin, "bench", "1.0", "Any");
  fn.registerNode("floorDeformer", 0x7f001, FloorDeformer::creator, FloorDeformer::initialize, MPxNode::kDeformerNode);
  std::string error;
  MObject node = session.createNode("floorDeformer", error);
  session.connectMesh(node, "preMesh", flat(targetMesh(n)), error);
  session.connectMesh(node, "inMesh", targetMesh(n), error);
  session.setInputGeometry(node, 0, deformedMesh(m), error);
  session.prepareOutput(node, 0);
  for (auto _ : state) benchmark::DoNotOptimize(session.runDeform(node, 0));
}

}  // namespace

// One iteration makes each repetition a single build; the three repetitions are reported only as
// aggregates.
BENCHMARK(BM_FirstBuildFast)
    ->Args({10000, 10000})
    ->Args({20000, 20000})
    ->Args({100000, 100000})
    ->Args({1000000, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
// These two sizes also appear in the fast list, so the modules can be compared at both.
BENCHMARK(BM_FirstBuildReference)
    ->Args({10000, 10000})
    ->Args({20000, 20000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Same sizes as the floor loop below, so the gap between the two is what the node adds to bare
// reading and writing.
BENCHMARK(BM_SteadyState)->Args({1000000, 1000000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorLoop)->Args({1000000, 1000000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
