// The command-line host for one API level (build/libexec/<level>/quilmorph):
// loads the quilMorph module and runs it on mesh files.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <malloc.h>
#include <quilhost/session.h>

#include "common/stagedRegistry.h"
#include "binding/readFile.h"
#include "tools/quilmorph/apiLevels.h"
#include "tools/quilmorph/deformOptions.h"
#include "tools/quilmorph/frameWorkers.h"
#include "tools/quilmorph/subcommandRuns.h"
#include "tools/io/byteSize.h"
#include "tools/io/frameRange.h"
#include "tools/io/parseNumber.h"
#include "tools/io/weightsFile.h"
#include "tools/quilmorph/apiLevels.h"
#include "tools/quilmorph/deformOptions.h"
#include "tools/quilmorph/subcommandRuns.h"

namespace {

constexpr const char* kDescription =
    "quilmorph carries a shape change made on one mesh (PRE -> TARGET) onto another mesh (BASE) whose vertices\n"
    "do not correspond one for one, by matching the meshes in UV space. It is a host for the quilMorph deformer\n"
    "module: each BASE vertex is bound once to a triangle of TARGET vertices, and every evaluation blends.";

constexpr const char* kDeformFooter =
    "Meshes are Wavefront OBJ files (v, vt, f). The first UV set is the vt of the face corners; BASE and TARGET\n"
    "need a UV on every vertex for binding. OUT is BASE with the x y z of its v lines replaced, its vn lines\n"
    "recomputed from the deformed faces (--normals keep: BASE's) and its mtllib names made relative to its folder.\n"
    "Modes: relative (default) adds the interpolated change TARGET - PRE; --absolute moves toward TARGET;\n"
    "--same-topo uses each BASE vertex's own index in PRE and TARGET instead of a UV triangle.\n"
    "--binding FILE: when FILE exists the stored binding is restored from it and no search runs; otherwise the\n"
    "binding made by the first evaluation is saved to it.\n"
    "--frames A:B: TARGET and OUT each hold one frame field, %d or %0Nd (e.g. shot.%04d.obj); the binding is made\n"
    "on the first frame and reused for every frame; --jobs N shares the frames after the first among N worker\n"
    "processes (default: the CPUs the run may use), each OUT the same as with --jobs 1.\n"
    "--method surface (default) binds each BASE vertex to the nearest point of PRE's surface near the place its\n"
    "UV gives; --method faces to the place itself, the PRE face whose UV triangle holds its UV (seams and islands\n"
    "kept apart, overlaps settled by 3D position); both hand the binding to the node as a saved scene would;\n"
    "--method node runs the node's own search in its first build.\n"
    "A run that binds prints one summary line; --report and --report-image show each vertex.\n"
    "--host-log FILE: every host event, one per line: info:, command:, progress:, stdout:, stderr:. The host's\n"
    "info lines reach the terminal only with --verbose, but for the node's \"points kept their positions\".\n"
    "Exit status: 0 on success, 1 when the deformer fails, 2 for bad input or usage.";

constexpr const char* kBindFooter =
    "Makes the binding file that deform --binding reuses, for BASE on PRE (TARGET must have PRE's faces and\n"
    "UVs). --method node runs the node's own first build with PRE as its target; --method faces binds each\n"
    "BASE vertex to the PRE face whose UV triangle holds its UV, settling seams and overlaps by 3D position;\n"
    "--method surface (default) then moves it to the nearest point of PRE's surface near that place.\n"
    "A summary line tells how the points were bound; --report and --report-image show each vertex.\n"
    "Exit status: 0 on success, 1 when the deformer fails, 2 for bad input or usage.";

// The options that choose and report the binding, shared by deform and bind.
void addBindingOptions(CLI::App* command, DeformOptions& o, std::string& maxDistance) {
  command
      ->add_option("--method", o.method,
                   "how to bind: surface (default; a binding file restores with its own), faces or node (the "
                   "node's own search)")
      ->type_name("METHOD")
      ->check(CLI::IsMember({"node", "faces", "surface"}));
  command
      ->add_option("--max-distance", maxDistance,
                   "faces, surface: leave a point unbound (in place) when its bound PRE point is farther than D")
      ->type_name("D");
  command->add_option("--report", o.report, "the binding report: one row per BASE vertex (status, UV gap, 3D distance)")
      ->type_name("FILE.csv");
  command->add_option("--report-image", o.reportImage, "PRE's UV layout with BASE's vertices marked by status")
      ->type_name("FILE.png");
  command->add_flag("--verbose", o.verbose, "also print the host's other info lines (search, trace, loading)");
}

}  // namespace

int main(int argc, char** argv) {
  // An interrupted run leaves no staged output behind.
  quil::common::removeStagedFilesOnSignals();
  // Lists of a million points come and go through a run: mapped on their own, each one freed goes back
  // to the system at once. A fixed threshold keeps glibc from raising it after the first such free and
  // serving the next lists from the heap, where what is freed stays resident.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  try {
    CLI::App app{kDescription, "quilmorph"};
    app.set_version_flag("--version", std::string("quilmorph 1.0 (quilMorph deformer, host API level ") +
                                          quilhost::Session::apiLevel() + ")");
    app.require_subcommand(1);
    app.footer(
        std::string("Usage:\n  quilmorph deform --base BASE.obj --pre PRE.obj --target TARGET.obj "
                    "--out OUT.obj\n      [--absolute] [--same-topo] [--envelope F] [--weights FILE] [--members FILE] "
                    "[--binding FILE]\n      [--api LEVEL] [--search fast|reference] [--plugin PATH] "
                    "[--frames A:B]\n      [--dump-correspondence FILE.csv] [--host-log FILE] [--quiet | --verbose]\n"
                    "      [--method surface|faces|node] [--max-distance D] [--report FILE.csv] "
                    "[--report-image FILE.png]\n      [--max-input-size SIZE] [--normals recompute|keep] [--jobs N]\n"
                    "  quilmorph bind --base BASE.obj --pre PRE.obj --binding OUT\n      [--method surface|faces|node]"
                    " [--max-distance D] [--report FILE.csv] [--report-image FILE.png]\n      "
                    "[--api ..] [--search ..] [--plugin ..]\n      [--host-log FILE] [--quiet | --verbose] "
                    "[--max-input-size SIZE]\n\n") +
        kDeformFooter);
    CLI::App* deform = app.add_subcommand("deform", "Deform BASE by the change from PRE to TARGET and write OUT");
    deform->footer(kDeformFooter);

    DeformOptions o;
    std::string envelope = "1";
    std::string frames;
    deform->add_option("--base", o.base, "the mesh to deform (OBJ); its vertex order is the geometry index")
        ->type_name("BASE.obj")
        ->required();
    deform->add_option("--pre", o.pre, "the reference mesh before the change (OBJ)")->type_name("PRE.obj")->required();
    deform->add_option("--target", o.target, "the reference mesh after the change (OBJ), same vertices as PRE")
        ->type_name("TARGET.obj")
        ->required();
    deform->add_option("--out", o.out, "where to write the deformed BASE (OBJ)")->type_name("OUT.obj")->required();
    deform->add_flag("--absolute", o.absolute, "move points toward TARGET instead of adding its change");
    deform->add_flag("--same-topo", o.sameTopo, "use each vertex's own index in PRE and TARGET");
    deform->add_option("--envelope", envelope, "strength of the effect, a decimal (default 1)")->type_name("F");
    deform
        ->add_option("--weights", o.weights,
                     "painted weights: one decimal per BASE vertex, one per line, or 0-based 'index weight' "
                     "pairs (others 0); # starts a comment line")
        ->type_name("FILE");
    deform
        ->add_option("--members", o.members,
                     "deform only these BASE vertices: one 0-based index per line, any order, # comments")
        ->type_name("FILE");
    deform->add_option("--binding", o.binding, "binding file to reuse, or to create when it does not exist")
        ->type_name("FILE");
    deform->add_option("--api", o.api, "host API level of the module: " + apiLevelsText("or") + " (default 201600)")
        ->type_name("LEVEL")
        ->check(CLI::IsMember(apiLevels()));
    deform->add_option("--search", o.search, "correspondence search of the module: fast (default) or reference")
        ->type_name("KIND")
        ->check(CLI::IsMember({"fast", "reference"}));
    deform->add_option("--plugin", o.plugin, "module file to load instead of the built one")->type_name("PATH");
    deform->add_option("--frames", frames, "frame range A:B for TARGET and OUT sequences")->type_name("A:B");
    deform->add_option("--dump-correspondence", o.dumpCorrespondence, "write the binding as CSV: index,a,b,c,wa,wb,wc")
        ->type_name("FILE.csv");
    deform->add_option("--host-log", o.hostLog, "write the host's event transcript to FILE")->type_name("FILE");
    deform->add_flag("--quiet", o.quiet, "print errors only (no progress bar, no summary)");
    std::string normals = "recompute";
    deform->add_option("--normals", normals, "OUT's vn lines: recompute (from the deformed faces, default) or keep")
        ->type_name("MODE")
        ->check(CLI::IsMember({"recompute", "keep"}));
    std::string jobs;
    deform
        ->add_option("--jobs", jobs,
                     "--frames: processes the frames after the first are shared among (default: the CPUs this "
                     "run may use, at most the frames)")
        ->type_name("N");
    // Given only by a run to the workers it starts.
    int workerOf = 0;
    std::string workerFrames;
    std::vector<std::string> workerOut;
    deform->add_option("--worker-of", workerOf)->group("");
    deform->add_option("--worker-frames", workerFrames)->group("");
    deform->add_option("--worker-out", workerOut)->group("");
    std::string maxDistance;
    addBindingOptions(deform, o, maxDistance);
    std::string maxInputSize;
    const auto addInputLimit = [&](CLI::App* command) {
      command
          ->add_option("--max-input-size", maxInputSize,
                       "the most one input file may hold: bytes, or with K, M, G, T (default 4G)")
          ->type_name("SIZE");
    };
    addInputLimit(deform);

    CLI::App* bind = app.add_subcommand("bind", "Bind BASE to PRE and write the binding file, deforming nothing");
    bind->footer(kBindFooter);
    bind->add_option("--base", o.base, "the mesh to bind (OBJ); its vertex order is the geometry index")
        ->type_name("BASE.obj")
        ->required();
    bind->add_option("--pre", o.pre, "the reference mesh (OBJ), with the faces and UVs of TARGET")
        ->type_name("PRE.obj")
        ->required();
    bind->add_option("--binding", o.binding, "where to write the binding file")->type_name("OUT")->required();
    bind->add_option("--api", o.api, "host API level of the module: " + apiLevelsText("or") + " (default 201600)")
        ->type_name("LEVEL")
        ->check(CLI::IsMember(apiLevels()));
    bind->add_option("--search", o.search, "correspondence search of the module: fast (default) or reference")
        ->type_name("KIND")
        ->check(CLI::IsMember({"fast", "reference"}));
    bind->add_option("--plugin", o.plugin, "module file to load instead of the built one")->type_name("PATH");
    bind->add_option("--host-log", o.hostLog, "write the host's event transcript to FILE")->type_name("FILE");
    bind->add_flag("--quiet", o.quiet, "print errors only (no progress bar, no summary)");
    addBindingOptions(bind, o, maxDistance);
    addInputLimit(bind);

    try {
      app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
      return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
      return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
      return app.exit(e);
    } catch (const CLI::ParseError& e) {
      std::fprintf(stderr, "quilmorph: error: %s (see quilmorph %s --help)\n", e.what(),
                   bind->parsed() ? "bind" : "deform");
      return 2;
    }
    if (o.api != quilhost::Session::apiLevel()) {
      std::fprintf(stderr, "quilmorph: error: this host is for API level %s; run build/bin/quilmorph --api %s\n",
                   quilhost::Session::apiLevel(), o.api.c_str());
      return 2;
    }
    auto parsedEnvelope = quil::io::parseFloatArg(envelope);
    if (!parsedEnvelope) {
      std::fprintf(stderr, "quilmorph: error: --envelope: '%s' is not a finite decimal number\n", envelope.c_str());
      return 2;
    }
    o.envelope = *parsedEnvelope;
    if (deform->count("--max-input-size") > 0 || bind->count("--max-input-size") > 0) {
      const auto size = quil::io::parseByteSize(maxInputSize);
      if (!size) {
        std::fprintf(stderr,
                     "quilmorph: error: --max-input-size: '%s' is not a size (bytes, or a whole number "
                     "with K, M, G or T)\n",
                     maxInputSize.c_str());
        return 2;
      }
      quil::io::setMaxInputSize(*size);
    }
    if (!maxDistance.empty()) {
      double limit = 0.0;
      if (quil::io::parseDouble(maxDistance, limit) != quil::io::NumberStatus::ok || limit < 0.0) {
        std::fprintf(stderr, "quilmorph: error: --max-distance: '%s' is not a finite decimal number of 0 or more\n",
                     maxDistance.c_str());
        return 2;
      }
      if (o.method == "node") {
        std::fprintf(stderr, "quilmorph: error: --max-distance needs --method faces or surface\n");
        return 2;
      }
      o.maxDistance = limit;
    }
    if (o.quiet && o.verbose) {
      std::fprintf(stderr, "quilmorph: error: --quiet and --verbose exclude each other\n");
      return 2;
    }
    if (bind->parsed()) return runBind(o);
    o.normals = normals == "keep" ? NormalsMode::keep : NormalsMode::recompute;
    if (deform->count("--frames") > 0) {
      std::string error;
      o.frames = quil::io::parseFrameRange(frames, error);
      if (!o.frames) {
        std::fprintf(stderr, "quilmorph: error: %s\n", error.c_str());
        return 2;
      }
    }
    if (deform->count("--jobs") > 0) {
      const bool digits =
          !jobs.empty() && jobs.size() <= 4 && jobs.find_first_not_of("0123456789") == std::string::npos;
      const int n = digits ? std::stoi(jobs) : 0;
      if (n < 1 || n > 1024) {
        std::fprintf(stderr, "quilmorph: error: --jobs: '%s' is not a whole number from 1 to 1024\n", jobs.c_str());
        return 2;
      }
      o.jobs = n;
    }
    if (workerOf != 0) {
      std::string error;
      const auto range = quil::io::parseFrameRange(workerFrames, error);
      if (!range || !o.frames) {
        std::fprintf(stderr, "quilmorph: error: a worker needs --frames and --worker-frames\n");
        return 2;
      }
      o.worker = WorkerFrames{workerOf, *range, workerOut};
      if (!becomeWorker(*o.worker)) return 1;
    }
    return runDeform(o);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "quilmorph: error: out of memory\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quilmorph: error: %s\n", e.what());
    return 1;
  }
}
