/*
 * Times the quilMorphBind command on a scene of about a million points, and for comparison direct
 * calls to the binder and to the steps that read and check a binding file. Each benchmark first
 * builds a Scene, which loads the tools module and wires one quilMorph node; those that need a
 * file then export one and remove it after the loop. A failed step throws, so it cannot pass for a
 * fast one.
 */
#include <benchmark/benchmark.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MStringArray.h>
#include <quilhost/session.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/benchMeshes.h"
#include "binding/bindingFile.h"
#include "binding/bindingKey.h"
#include "binding/faceBindInput.h"
#include "binding/readFile.h"

namespace {

// The message is taken by reference: in require(f(error), error) it is the very string that f
// fills, whichever argument is evaluated first.
void require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

// A session with the tools module, and a quilMorph node on BASE, PRE and TARGET of about n vertices each.
struct Scene {
  // With n = 1000000, side gives 999 cells, so base has 1000 x 1000 vertices and pre 1001 x 1001.
  explicit Scene(int n)
      : base(benchmesh::grid(benchmesh::side(n), benchmesh::side(n), 0.01f, 0.05)),
        pre(benchmesh::grid(benchmesh::side(n) + 1, benchmesh::side(n) + 1, 0.0f, 0.05)) {
    std::string error;
    // The folder is set before loadPlugin, which is given a bare module name and no path.
    session.setModuleFolder(QUIL_MODULE_DIR);
    MStringArray loaded;
    require(MGlobal::executeCommand("loadPlugin -quiet quilMorphTools", loaded), "loadPlugin");
    require(!session.createNode("quilMorph", error).isNull(), error);
    require(!session.createMeshShape("base", base, error).isNull(), error);
    require(!session.createMeshShape("pre", pre, error).isNull(), error);
    require(!session.createMeshShape("out", quil::Mesh(), error).isNull(), error);
    require(session.connectAttr("baseShape.outMesh", "quilMorph1.input[0].inputGeometry", error), error);
    require(session.connectAttr("quilMorph1.outputGeometry[0]", "outShape.inMesh", error), error);
    require(session.connectAttr("preShape.outMesh", "quilMorph1.preMesh", error), error);
    // PRE and TARGET are the same shape here, which is why the key check further down passes pre
    // twice.
    require(session.connectAttr("preShape.outMesh", "quilMorph1.inMesh", error), error);
  }
  // Declared before session, so the meshes are built first and outlive it.
  quil::Mesh base, pre;
  quilhost::Session session;
};

// Display and undo are both off, so repeated iterations leave nothing on the undo queue.
bool run(const std::string& line) { return MGlobal::executeCommand(line.c_str(), false, false); }

void BM_CommandBindSurface(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  // Every iteration runs on the same node, so later ones start from the state that the one before
  // left.
  for (auto _ : state) require(run("quilMorphBind -method surface quilMorph1"), "bind");
  state.counters["points"] = static_cast<double>(scene.base.vertexCount());
}

void BM_SurfaceBinderAlone(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const quil::Mesh &base = scene.base, &pre = scene.pre;
  for (auto _ : state) {
    // Fresh in each iteration, so filling them from empty is part of the measured time.
    std::vector<quil::bind::PointBinding> report;
    quil::bind::SurfaceCheck check;
    const auto binding = bindOutsideNode(base, pre, quil::io::BindingMethod::Surface, std::nullopt, report, check);
    benchmark::DoNotOptimize(binding.points.data());
  }
  state.counters["points"] = static_cast<double>(base.vertexCount());
}

std::string exported(Scene& scene) {
  // The process id keeps two runs side by side from sharing a file. Within one process the path is
  // the same for every benchmark, so each caller removes the file when done.
  const std::string path = "/tmp/quilmorph-commandBench-" + std::to_string(::getpid()) + ".qmb";
  // The command finds the node by name in the live session, so a Scene must exist before this is
  // called.
  require(run("quilMorphBind -method surface -export \"" + path + "\" quilMorph1"), "export");
  (void)scene;
  return path;
}

void BM_CommandImport(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const std::string path = exported(scene);
  for (auto _ : state) require(run("quilMorphBind -import \"" + path + "\" quilMorph1"), "import");
  std::remove(path.c_str());
}

// The command-line tool's restore: each import into a fresh node on the same meshes, whose arrays are empty.
void BM_CommandImportIntoEmptyNode(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const std::string path = exported(scene);
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    // Earlier nodes stay in the scene, so the new one is addressed by the name it was actually
    // given, not by quilMorph1.
    const std::string node = MFnDependencyNode(scene.session.createNode("quilMorph", error)).name().asChar();
    require(!node.empty(), error);
    require(scene.session.connectAttr("baseShape.outMesh", node + ".input[0].inputGeometry", error) &&
                scene.session.connectAttr("preShape.outMesh", node + ".preMesh", error) &&
                scene.session.connectAttr("preShape.outMesh", node + ".inMesh", error),
            error);
    state.ResumeTiming();
    require(run("quilMorphBind -import \"" + path + "\" " + node), "import");
  }
  std::remove(path.c_str());
}

// What -import does before it writes: the file read and checked, the meshes read and keyed.
void BM_ReadAndCheckBindingFile(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const std::string path = exported(scene);
  const quil::Mesh &base = scene.base, &pre = scene.pre;
  for (auto _ : state) {
    std::string bytes, error;
    quil::io::StoredBinding binding;
    // The order matters: decoding needs the bytes, and the key is compared only once the vertex
    // counts fit. The && chain stops at the first step that fails, with its reason in error.
    require(quil::io::readFile(path, bytes, error) && quil::io::decodeBinding(bytes, binding, error) &&
                quil::io::checkBindingFits(binding, static_cast<uint32_t>(base.vertexCount()),
                                           static_cast<uint32_t>(pre.vertexCount()), error) &&
                binding.meshKey == expectedBindingKey(binding, base, pre, pre),
            error);
  }
  std::remove(path.c_str());
}

}  // namespace

// A fixed count of three replaces the library's own search for one, which would call each function
// again, Scene setup included, with growing counts.
BENCHMARK(BM_CommandBindSurface)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SurfaceBinderAlone)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CommandImport)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CommandImportIntoEmptyNode)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAndCheckBindingFile)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
