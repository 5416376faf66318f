// The command-line host for one API level (build/libexec/<level>/quilmorph):
// loads the quilMorph module and runs it on mesh files.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <malloc.h>
#include <quilhost/session.h>

#include "common/stagedRegistry.h"
#include "tools/io/byteSize.h"
#include "tools/io/frameRange.h"
#include "tools/io/parseNumber.h"
#include "tools/quilmorph/apiLevels.h"
#include "tools/quilmorph/deformOptions.h"
#include "tools/quilmorph/frameWorkers.h"
#include "tools/quilmorph/optionChoices.h"
#include "tools/quilmorph/runOptions.h"
#include "tools/quilmorph/subcommandRuns.h"

namespace {

constexpr const char* kDescription =
    "quilmorph carries a shape change made on one mesh (PRE -> TARGET) onto another mesh (BASE) whose vertices\n"
    "do not correspond one for one, by matching the meshes in UV space. It is a host for the quilMorph deformer\n"
    "module: each BASE vertex is bound once to a triangle of TARGET vertices, and every evaluation blends.";

// Ends in a blank line because runCommandLine puts kDeformFooter straight after it in the
// program's own help.
constexpr const char* kUsage =
    "Usage:\n  quilmorph deform --base BASE.obj --pre PRE.obj --target TARGET.obj "
    "--out OUT.obj\n      [--absolute] [--same-topo] [--envelope F] [--weights FILE] [--members FILE] "
    "[--binding FILE]\n      [--api LEVEL] [--search fast|reference] [--plugin PATH] "
    "[--frames A:B]\n      [--dump-correspondence FILE.csv] [--host-log FILE] [--quiet | --verbose]\n"
    "      [--method surface|faces|node] [--max-distance D] [--report FILE.csv] "
    "[--report-image FILE.png]\n      [--max-input-size SIZE] [--normals recompute|keep] [--jobs N]\n"
    "  quilmorph bind --base BASE.obj --pre PRE.obj --binding OUT\n      [--method surface|faces|node]"
    " [--max-distance D] [--report FILE.csv] [--report-image FILE.png]\n      "
    "[--api ..] [--search ..] [--plugin ..]\n      [--host-log FILE] [--quiet | --verbose] "
    "[--max-input-size SIZE]\n\n";

// Shown in two places, under the general help and under deform's. It states defaults and exit
// statuses that the code sets elsewhere, so a change there has to be repeated here.
constexpr const char* kDeformFooter =
    "Meshes are Wavefront OBJ files (v, vt, f). The first UV set is the vt of the face corners; BASE and TARGET\n"
    "need a UV on every vertex for binding. OUT is BASE with the x y z of its v lines replaced, its vn lines\n"
    "recomputed from the deformed faces (--normals keep: BASE's) and its mtllib names made relative to its folder.\n"
    "Modes: relative (default) adds the interpolated change TARGET - PRE; --absolute moves toward TARGET;\n"
    "--same-topo uses each BASE vertex's own index in PRE and TARGET instead of a UV triangle.\n"
    "--binding FILE: when FILE exists the stored binding is restored from it and no search runs; otherwise the\n"
    "binding made by the first evaluation is saved to it.\n"
    "--frames A:B: TARGET and OUT each hold one frame field, %d or %0Nd (e.g. shot.%04d.obj); the binding is made\n"
    "on the first frame and reused for every frame; --jobs N shares the frames among N processes, the run and\n"
    "N-1 workers (default: the CPUs the run may use), each OUT the same as with --jobs 1.\n"
    "--method surface (default) binds each BASE vertex to the nearest point of PRE's surface near the place its\n"
    "UV gives; --method faces to the place itself, the PRE face whose UV triangle holds its UV (seams and islands\n"
    "kept apart, overlaps settled by 3D position); both hand the binding to the node as a saved scene would;\n"
    "--method node runs the node's own search in its first build.\n"
    "A run that binds prints one summary line; --report and --report-image show each vertex.\n"
    "--host-log FILE: every host event, one per line: info:, command:, progress:, stdout:, stderr:. The host's\n"
    "info lines reach the terminal only with --verbose, but for the node's \"points kept their positions\".\n"
    "Exit status: 0 on success, 1 when the deformer fails, 2 for bad input or usage.";

// Shown under bind's help only.
constexpr const char* kBindFooter =
    "Makes the binding file that deform --binding reuses, for BASE on PRE (TARGET must have PRE's faces and\n"
    "UVs). --method node runs the node's own first build with PRE as its target; --method faces binds each\n"
    "BASE vertex to the PRE face whose UV triangle holds its UV, settling seams and overlaps by 3D position;\n"
    "--method surface (default) then moves it to the nearest point of PRE's surface near that place.\n"
    "A summary line tells how the points were bound; --report and --report-image show each vertex.\n"
    "Exit status: 0 on success, 1 when the deformer fails, 2 for bad input or usage.";

// The levels the build has a host for, as --api takes them; checkLevel then refuses all but this host's own.
Choices<ApiLevel> levelChoices() {
  Choices<ApiLevel> levels;
  // The number in a level's name is the enum's value: "201600" becomes ApiLevel 201600. A name
  // that does not start with a number makes stoul throw while the options are still being
  // declared, which ends in main's handler with status 1.
  for (const std::string& name : apiLevels()) levels.emplace_back(name, static_cast<ApiLevel>(std::stoul(name)));
  return levels;
}

/// An option whose value is one of the names of choices; value gets what that name stands for. A name
/// not among them is refused by CLI11's member check, which lists them all.
template <typename T, typename E>
CLI::Option* addChoice(CLI::App* command, const std::string& flag, T& value, const Choices<E>& choices,
                       const std::string& help) {
  std::vector<std::string> names;
  for (const auto& choice : choices) names.push_back(choice.first);
  // Runs during app.parse, long after addChoice has returned. So choices is captured by copy, as
  // callers pass temporaries, while value is captured by reference and has to outlive the parse.
  const auto take = [&value, choices](const std::string& name) {
    for (const auto& [choiceName, choice] : choices) {
      // An option left out never gets here, so value keeps the default its options struct gave it.
      if (choiceName == name) value = choice;
    }
  };
  // The member check comes before the callback, so take is not called with an unknown name.
  return command->add_option_function<std::string>(flag, take, help)->check(CLI::IsMember(names));
}

/// What options give as text, to be checked after parsing with messages of their own.
struct GivenTexts {
  // The default is text as well, so a run without --envelope goes through the same parsing as one
  // with it.
  std::string envelope = "1";
  std::string frames;
  std::string jobs;
  std::string maxDistance;
  std::string maxInputSize;
  // Given only by a run to the workers it starts.
  int workerOf = 0;
  // The worker's own share as A:B, a part of the whole run's range in frames.
  std::string workerFrames;
  // One staged path per frame of workerFrames, in frame order: stageFrameOut picks a path by the
  // frame's distance from the first, so for a share starting at 11, frame 13 takes entry 2.
  std::vector<std::string> workerOut;
};

// Prints one error line and gives the status for bad input, so that a check can end with "return
// refuse(...)". The checks below return 0 to go on, and their callers pass on anything else
// unchanged.
int refuse(const std::string& message) {
  std::fprintf(stderr, "quilmorph: error: %s\n", message.c_str());
  return 2;
}

// The module a run loads.
void addModuleOptions(CLI::App* command, RunOptions& o) {
  // The value lands in o during the parse, so o has to stay in place until then. Whether this host
  // can serve the chosen level is settled later, by checkLevel.
  addChoice(command, "--api", o.api, levelChoices(),
            "host API level of the module: " + apiLevelsText("or") + " (default 201600)")
      ->type_name("LEVEL");
  addChoice(command, "--search", o.search, searchChoices(),
            "correspondence search of the module: fast (default) or reference")
      ->type_name("KIND");
  command->add_option("--plugin", o.plugin, "module file to load instead of the built one")->type_name("PATH");
}

// What a run shows on the terminal and keeps of the host.
void addShownOptions(CLI::App* command, RunOptions& o) {
  command->add_option("--host-log", o.hostLog, "write the host's event transcript to FILE")->type_name("FILE");
  // Its counterpart --verbose is declared in addBindingOptions. The two are compared in
  // takeSharedTexts, once both are known, because options may come in either order.
  command->add_flag("--quiet", o.quiet, "print errors only (no progress bar, no summary)");
}

// The options that choose and report the binding, and the input limit, shared by deform and bind.
void addBindingOptions(CLI::App* command, RunOptions& o, GivenTexts& given) {
  addChoice(command, "--method", o.method, methodChoices(),
            "how to bind: surface (default; a binding file restores with its own), faces or node (the "
            "node's own search)")
      ->type_name("METHOD");
  // Kept as text: takeSharedTexts turns it into a number and can then also compare it with
  // --method, which may stand later on the command line.
  command
      ->add_option("--max-distance", given.maxDistance,
                   "faces, surface: leave a point unbound (in place) when its bound PRE point is farther than D")
      ->type_name("D");
  command->add_option("--report", o.report, "the binding report: one row per BASE vertex (status, UV gap, 3D distance)")
      ->type_name("FILE.csv");
  command->add_option("--report-image", o.reportImage, "PRE's UV layout with BASE's vertices marked by status")
      ->type_name("FILE.png");
  command->add_flag("--verbose", o.verbose, "also print the host's other info lines (search, trace, loading)");
  // Kept as text because of the unit suffix; parseByteSize reads it after the parse.
  command
      ->add_option("--max-input-size", given.maxInputSize,
                   "the most one input file may hold: bytes, or with K, M, G, T (default 4G)")
      ->type_name("SIZE");
}

// BASE, PRE, TARGET and OUT, and how BASE follows the change.
void addDeformMeshOptions(CLI::App* deform, DeformOptions& o, GivenTexts& given) {
  // A required option that is missing makes the parse throw, so runDeform is not reached without
  // all four mesh paths.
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
  // Text again, so that a bad number gets this tool's own message from deformAsGiven instead of
  // the parser's.
  deform->add_option("--envelope", given.envelope, "strength of the effect, a decimal (default 1)")->type_name("F");
  deform
      ->add_option("--weights", o.weights,
                   "painted weights: one decimal per BASE vertex, one per line, or 0-based 'index weight' "
                   "pairs (others 0); # starts a comment line")
      ->type_name("FILE");
  deform
      ->add_option("--members", o.members,
                   "deform only these BASE vertices: one 0-based index per line, any order, # comments")
      ->type_name("FILE");
  // Optional here, unlike in bind, where the binding file is the result and the option is
  // required.
  deform->add_option("--binding", o.binding, "binding file to reuse, or to create when it does not exist")
      ->type_name("FILE");
}

// Declares deform's options on top of the shared groups. Nothing is read yet: the parse fills o
// and given through the references taken here, and deformAsGiven then checks the texts. The
// returned pointer belongs to app and is needed afterwards to ask which options were given.
CLI::App* addDeform(CLI::App& app, DeformOptions& o, GivenTexts& given) {
  CLI::App* deform = app.add_subcommand("deform", "Deform BASE by the change from PRE to TARGET and write OUT");
  deform->footer(kDeformFooter);
  addDeformMeshOptions(deform, o, given);
  addModuleOptions(deform, o);
  deform->add_option("--frames", given.frames, "frame range A:B for TARGET and OUT sequences")->type_name("A:B");
  deform->add_option("--dump-correspondence", o.dumpCorrespondence, "write the binding as CSV: index,a,b,c,wa,wb,wc")
      ->type_name("FILE.csv");
  addShownOptions(deform, o);
  addChoice(deform, "--normals", o.normals, normalsChoices(),
            "OUT's vn lines: recompute (from the deformed faces, default) or keep")
      ->type_name("MODE");
  deform
      ->add_option("--jobs", given.jobs,
                   "--frames: processes the frames are shared among, this run one of them (default: the CPUs "
                   "this run may use, at most the frames)")
      ->type_name("N");
  // This option and the next two belong together: takeFrameTexts looks at the other two only when
  // this one is not 0, and makes o.worker from all three.
  deform->add_option("--worker-of", given.workerOf)->group("");
  deform->add_option("--worker-frames", given.workerFrames)->group("");
  deform->add_option("--worker-out", given.workerOut)->group("");
  addBindingOptions(deform, o, given);
  return deform;
}

// The counterpart of addDeform for a run without TARGET or OUT. It writes to the same GivenTexts
// as deform, which works because a command line names exactly one subcommand. The envelope, frame,
// jobs and worker texts have no option here and are not read by bindAsGiven.
CLI::App* addBind(CLI::App& app, BindOptions& o, GivenTexts& given) {
  CLI::App* bind = app.add_subcommand("bind", "Bind BASE to PRE and write the binding file, deforming nothing");
  bind->footer(kBindFooter);
  bind->add_option("--base", o.base, "the mesh to bind (OBJ); its vertex order is the geometry index")
      ->type_name("BASE.obj")
      ->required();
  bind->add_option("--pre", o.pre, "the reference mesh (OBJ), with the faces and UVs of TARGET")
      ->type_name("PRE.obj")
      ->required();
  bind->add_option("--binding", o.binding, "where to write the binding file")->type_name("OUT")->required();
  addModuleOptions(bind, o);
  addShownOptions(bind, o);
  addBindingOptions(bind, o, given);
  return bind;
}

// A host executable runs the module of its own level only.
int checkLevel(const RunOptions& o) {
  // Also applies when --api is left out, since o.api then holds the default level: a host built
  // for another level refuses until it is told its own.
  if (apiLevelName(o.api) == quilhost::Session::apiLevel()) return 0;
  return refuse(std::string("this host is for API level ") + quilhost::Session::apiLevel() +
                "; run build/bin/quilmorph --api " + apiLevelName(o.api));
}

// The limit, the distance and what is shown, as both runs take them.
int takeSharedTexts(const CLI::App& command, const GivenTexts& given, RunOptions& o) {
  // Asks whether the option was given rather than whether its text is empty; when it was not,
  // o.maxInputSize stays as RunOptions set it.
  if (command.count("--max-input-size") > 0) {
    const auto size = quil::io::parseByteSize(given.maxInputSize);
    if (!size) {
      return refuse("--max-input-size: '" + given.maxInputSize +
                    "' is not a size (bytes, or a whole number with K, M, G or T)");
    }
    o.maxInputSize = *size;
  }
  if (!given.maxDistance.empty()) {
    double limit = 0.0;
    // 0 is accepted and -0.5 is refused. The number is judged before the method, so a malformed
    // distance is reported as such even with --method node.
    if (quil::io::parseDouble(given.maxDistance, limit) != quil::io::NumberStatus::ok || limit < 0.0)
      return refuse("--max-distance: '" + given.maxDistance + "' is not a finite decimal number of 0 or more");
    // The node's own search takes no distance from here, so the pair is refused instead of the
    // limit being silently dropped.
    if (o.method == quil::io::BindingMethod::Node) return refuse("--max-distance needs --method faces or surface");
    o.maxDistance = limit;
  }
  // Comes after the parse because neither option knows of the other when it is declared.
  if (o.quiet && o.verbose) return refuse("--quiet and --verbose exclude each other");
  return 0;
}

// The frames, the jobs and, in a worker, what its parent gave it.
int takeFrameTexts(const CLI::App& deform, const GivenTexts& given, DeformOptions& o) {
  // Without --frames, o.frames stays empty, which marks a run on a single mesh. It has to be set
  // before the worker block below, which insists on it.
  if (deform.count("--frames") > 0) {
    std::string error;
    o.frames = quil::io::parseFrameRange(given.frames, error);
    if (!o.frames) return refuse(error);
  }
  // Read ahead of the worker block, which divides the CPUs by o.jobs: with 8 CPUs and 3 processes,
  // shareCpus gives each (8 + 2) / 3 = 3 threads.
  if (deform.count("--jobs") > 0) {
    const std::string& jobs = given.jobs;
    // Four digits at most keep stoi from overflowing, and the digit test keeps it from throwing.
    // Signs and blanks are refused with it: "0008" is 8, while "+2", "1e3" and "01024" become 0
    // and fail the range check.
    const bool digits = !jobs.empty() && jobs.size() <= 4 && jobs.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::stoi(jobs) : 0;
    // The upper bound is still needed after the length test, as "9999" has four digits.
    if (n < 1 || n > 1024) return refuse("--jobs: '" + jobs + "' is not a whole number from 1 to 1024");
    o.jobs = n;
  }
  // The parent passes its process id, which is not 0, so 0 can stand for an ordinary run.
  if (given.workerOf != 0) {
    std::string error;
    const auto range = quil::io::parseFrameRange(given.workerFrames, error);
    // The parser's own message is dropped: these options come from the parent process, not from a
    // user.
    if (!range || !o.frames) return refuse("a worker needs --frames and --worker-frames");
    o.worker = WorkerFrames{given.workerOf, *range, given.workerOut};
    // Ends without an error line when the parent is no longer there. It also fails when the paths
    // do not match the share: frames 11 to 20 need exactly 10 of them.
    if (!becomeWorker(*o.worker)) return 1;
    // One of the --jobs processes the run started.
    shareCpus(o.jobs);
  }
  return 0;
}

// Turns the parsed texts into options, then runs; the first check that fails decides the exit
// status. The frame texts come last because in a worker they change the process itself, tying its
// life to the parent's and limiting its threads, which should follow the plain checks.
int deformAsGiven(const CLI::App& deform, const GivenTexts& given, DeformOptions& o) {
  if (const int refused = checkLevel(o); refused != 0) return refused;
  const auto envelope = quil::io::parseFloatArg(given.envelope);
  if (!envelope) return refuse("--envelope: '" + given.envelope + "' is not a finite decimal number");
  o.envelope = *envelope;
  if (const int refused = takeSharedTexts(deform, given, o); refused != 0) return refused;
  if (const int refused = takeFrameTexts(deform, given, o); refused != 0) return refused;
  return runDeform(o);
}

// Follows the order of deformAsGiven without the envelope and frame steps, which bind has no
// options for.
int bindAsGiven(const CLI::App& bind, const GivenTexts& given, BindOptions& o) {
  if (const int refused = checkLevel(o); refused != 0) return refused;
  if (const int refused = takeSharedTexts(bind, given, o); refused != 0) return refused;
  return runBind(o);
}

// Parses the command line and runs the subcommand it names.
int runCommandLine(int argc, char** argv) {
  CLI::App app{kDescription, "quilmorph"};
  app.set_version_flag("--version", std::string("quilmorph 1.0 (quilMorph deformer, host API level ") +
                                        quilhost::Session::apiLevel() + ")");
  // Exactly one: none or two are parse errors. The choice between bind and deform at the end
  // depends on it.
  app.require_subcommand(1);
  app.footer(std::string(kUsage) + kDeformFooter);
  // These three are declared before the subcommands that hold references to their members, and
  // they live until the run is over. Both option sets exist in every run, but only the named
  // subcommand's is used.
  DeformOptions deformOptions;
  BindOptions bindOptions;
  GivenTexts given;
  CLI::App* deform = addDeform(app, deformOptions, given);
  CLI::App* bind = addBind(app, bindOptions, given);
  try {
    // Fills the structs above. A request for help or the version arrives as an exception too, of a
    // type derived from ParseError, so those handlers have to stand before the general one or
    // --help would count as an error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Prints the help of the level it was asked on and gives status 0.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Written here rather than by app.exit, so that the line looks like the tool's other errors
    // and the status is 2 instead of one of CLI11's own codes. If bind was not reached, as when no
    // subcommand was named, the hint points to deform.
    std::fprintf(stderr, "quilmorph: error: %s (see quilmorph %s --help)\n", e.what(),
                 bind->parsed() ? "bind" : "deform");
    return 2;
  }
  // With exactly one subcommand required, a parse that succeeded without bind must have seen
  // deform.
  return bind->parsed() ? bindAsGiven(*bind, given, bindOptions) : deformAsGiven(*deform, given, deformOptions);
}

}  // namespace

// Sets up what has to hold for the whole process before any option is read or file staged, then
// turns whatever escapes the run into one error line and status 1.
int main(int argc, char** argv) {
  // An interrupted run leaves no staged output behind.
  quil::common::removeStagedFilesOnSignals();
  // Lists of a million points come and go through a run: mapped on their own, each one freed goes back
  // to the system at once. A fixed threshold keeps glibc from raising it after the first such free and
  // serving the next lists from the heap, where what is freed stays resident.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // Catching here also makes sure the stack is unwound, so destructors that stop workers and
  // remove temporary files run; for an uncaught exception the language does not promise that.
  try {
    return runCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    // Its own handler, placed ahead of the general one because bad_alloc is a std::exception too.
    // It prints a fixed text and builds no string, which could need memory again.
    std::fprintf(stderr, "quilmorph: error: out of memory\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quilmorph: error: %s\n", e.what());
    // The same status as a failed deformer: by this point the command line's own errors have
    // already returned 2.
    return 1;
  }
}
