// Whole runs of the command-line host beside the floor programs (and beside themselves with --jobs), on the same files
// in one session, each round running every command once in turn so that the machine's load falls on all of them alike.
// Reported per round: wall seconds of each command, the ratios to quote, and peak resident bytes per
// vertex of all three meshes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/run/gridObj.h"

// POSIX leaves this declaration to the program; run() passes it on so that each command inherits
// this process's environment.
extern char** environ;

namespace {

const std::string kData = QUIL_BENCH_DATA;

struct Outcome {
  double seconds = 0.0;
  double cpuSeconds = 0.0;  // user and system, all threads: steadier than wall time on a shared machine
  double peakBytes = 0.0;
};

// Sums user and system time from their separate second and microsecond fields: 1 s 500000 us user
// and 0 s 250000 us system give 1.75.
double cpuOf(const struct rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Starts command[0] as a child process and times it from just before the spawn to just after the
// wait, so process start and exit count too. A failed start or a nonzero exit ends the whole
// benchmark program, since a ratio against a failed run would mean nothing. command[0] must be a
// path, as posix_spawn does not search PATH.
Outcome run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  // posix_spawn takes non-const pointers; these point into command, which outlives the call.
  for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  struct rusage usage {};
  // wait4 reports the usage of this one child, whereas getrusage with RUSAGE_CHILDREN would add up
  // the CPU time of all commands run so far and keep only their largest peak.
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(1);
  }
  // Linux gives ru_maxrss in units of 1024 bytes.
  return {std::chrono::duration<double>(end - start).count(), cpuOf(usage),
          static_cast<double>(usage.ru_maxrss) * 1024.0};
}

// An empty file counts as absent, so makeGrid writes it again.
bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// The path alone decides whether a file is reused: after a change of nu, nv or amplitude, the old
// file stays in use until it is deleted or the name changes.
void makeGrid(const std::string& path, int nu, int nv, double amplitude) {
  if (exists(path)) return;
  ::mkdir(kData.c_str(), 0755);
  if (!gridobj::write(path, nu, nv, amplitude)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

std::vector<std::string> quilmorph(const std::string& base, const std::string& pre, const std::string& target,
                                   const std::string& out, const std::string& binding) {
  return {QUILMORPH,  "deform", "--quiet", "--base", base,        "--pre", pre,
          "--target", target,   "--out",   out,      "--binding", binding};
}

// 1M-vertex BASE, PRE and TARGET: a run that binds, a run from the saved binding, and both floors.
void BM_WholeRun1M(benchmark::State& state) {
  const std::string base = kData + "/base1M.obj", pre = kData + "/pre1M.obj", target = kData + "/target1M.obj";
  // PRE and TARGET share one grid because the floor programs stop when their vertex counts differ.
  // BASE has other cell counts, so its UVs mostly fall between theirs.
  makeGrid(base, 1003, 997, 0.0);
  makeGrid(pre, 1000, 1000, 0.0);
  makeGrid(target, 1000, 1000, 0.5);
  // Cells plus one on each side: 1,001,992 for BASE and 1,002,001 each for PRE and TARGET,
  // 3,005,994 in all.
  const double vertices = 1004.0 * 998.0 + 2.0 * 1001.0 * 1001.0;
  const std::string out = kData + "/out1M.obj", binding = kData + "/binding1M.qmb", saved = kData + "/saved1M.qmb";
  // A binding left by an earlier session is dropped and made again by an untimed run, so the saved
  // runs below use one written by the present program.
  std::remove(saved.c_str());
  run(quilmorph(base, pre, target, out, saved));
  for (auto _ : state) {
    // Without this, the second and later rounds would find the binding of the round before and no
    // longer time a run that binds.
    std::remove(binding.c_str());
    const Outcome fileFloor = run({FILE_FLOOR, base, pre, target, out});
    const Outcome bind = run(quilmorph(base, pre, target, out, binding));
    const Outcome searchFloor = run({SEARCH_FLOOR, base, pre, target, out});
    const Outcome fromSaved = run(quilmorph(base, pre, target, out, saved));
    // The children do the work, so the time is handed over by hand; the figures to read are the
    // counters.
    state.SetIterationTime(fileFloor.seconds + bind.seconds + searchFloor.seconds + fromSaved.seconds);
    state.counters["fileFloor_s"] = fileFloor.seconds;
    state.counters["searchFloor_s"] = searchFloor.seconds;
    state.counters["bind_s"] = bind.seconds;
    state.counters["saved_s"] = fromSaved.seconds;
    state.counters["saved/fileFloor"] = fromSaved.seconds / fileFloor.seconds;
    state.counters["bind/searchFloor"] = bind.seconds / searchFloor.seconds;
    state.counters["saved/fileFloor_cpu"] = fromSaved.cpuSeconds / fileFloor.cpuSeconds;
    state.counters["bind/searchFloor_cpu"] = bind.cpuSeconds / searchFloor.cpuSeconds;
    state.counters["bindPeak_B/vertex"] = bind.peakBytes / vertices;
    state.counters["savedPeak_B/vertex"] = fromSaved.peakBytes / vertices;
    state.counters["floorPeak_B/vertex"] = fileFloor.peakBytes / vertices;
  }
}
// Counters are overwritten on each pass of the loop, so a repetition holds exactly one round; the
// library then reports mean, median and deviation over the repetitions.
BENCHMARK(BM_WholeRun1M)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1)->Repetitions(3);

// 100 frames of a 100k-vertex TARGET from a saved binding, beside the file floor reading and writing the
// same files.
void BM_Sequence100k(benchmark::State& state) {
  constexpr int kFrames = 100;
  const std::string base = kData + "/base100k.obj", pre = kData + "/pre100k.obj";
  makeGrid(base, 319, 313, 0.0);
  makeGrid(pre, 316, 316, 0.0);
  // The %04d is passed on as it stands for the commands to fill in; the loop below builds the same
  // names for its frames, 0001 to 0100.
  const std::string target = kData + "/target100k.%04d.obj", out = kData + "/out100k.%04d.obj";
  for (int frame = 1; frame <= kFrames; ++frame) {
    char name[64];
    std::snprintf(name, sizeof name, "/target100k.%04d.obj", frame);
    // Only the height changes, from amplitude 0.005 in frame 1 to 0.5 in frame 100. UVs and faces
    // stay the same, so the binding made with frame 1 can serve every frame.
    makeGrid(kData + name, 316, 316, 0.5 * frame / kFrames);
  }
  const std::string saved = kData + "/saved100k.qmb";
  std::remove(saved.c_str());
  char first[64];
  std::snprintf(first, sizeof first, "/target100k.%04d.obj", 1);
  run(quilmorph(base, pre, kData + first, kData + "/out100k.obj", saved));
  const std::string frames = "1:" + std::to_string(kFrames);
  for (auto _ : state) {
    // The floor takes the first and last frame as two arguments, while quilmorph takes them as
    // 1:100.
    const Outcome floor = run({FILE_FLOOR, base, pre, target, out, "1", std::to_string(kFrames)});
    std::vector<std::string> command = quilmorph(base, pre, target, out, saved);
    // One job keeps the comparison with the floor to a single quilmorph process.
    command.insert(command.end(), {"--frames", frames, "--jobs", "1"});
    const Outcome sequence = run(command);
    state.SetIterationTime(floor.seconds + sequence.seconds);
    state.counters["fileFloor_s"] = floor.seconds;
    state.counters["quilmorph_s"] = sequence.seconds;
    state.counters["quilmorph/fileFloor"] = sequence.seconds / floor.seconds;
    state.counters["quilmorph/fileFloor_cpu"] = sequence.cpuSeconds / floor.cpuSeconds;
    state.counters["quilmorph_ms/frame"] = 1000.0 * sequence.seconds / kFrames;
  }
}
BENCHMARK(BM_Sequence100k)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1)->Repetitions(3);

// The first `frames` frames of the same sequence shared among 8 worker processes against one process, in
// turn each round.
void BM_SequenceJobs100k(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const std::string base = kData + "/base100k.obj", pre = kData + "/pre100k.obj";
  const std::string target = kData + "/target100k.%04d.obj", out = kData + "/jobs100k.%04d.obj";
  const std::string saved = kData + "/saved100k.qmb";
  // BM_Sequence100k writes its grids before this binding, so finding the binding stands for
  // finding them all. It is registered earlier and so runs first, unless a filter leaves it out.
  if (!exists(saved)) {
    std::fprintf(stderr, "BM_Sequence100k makes the files this one reads\n");
    std::exit(1);
  }
  // Both sides of the comparison get the same command but for the job count.
  auto withJobs = [&](const char* jobs) {
    std::vector<std::string> command = quilmorph(base, pre, target, out, saved);
    command.insert(command.end(), {"--frames", "1:" + std::to_string(frames), "--jobs", jobs});
    return command;
  };
  bool oneFirst = true;
  for (auto _ : state) {
    Outcome one, eight;
    if (oneFirst) one = run(withJobs("1"));
    eight = run(withJobs("8"));
    if (!oneFirst) one = run(withJobs("1"));
    oneFirst = !oneFirst;
    state.SetIterationTime(one.seconds + eight.seconds);
    state.counters["jobs1_s"] = one.seconds;
    state.counters["jobs8_s"] = eight.seconds;
    // Below 1 when eight workers are faster: 2 s against 8 s gives 0.25.
    state.counters["jobs8/jobs1"] = eight.seconds / one.seconds;
  }
}
// The arguments are frame counts and must not exceed the 100 frames that BM_Sequence100k makes.
BENCHMARK(BM_SequenceJobs100k)
    ->Arg(40)
    ->Arg(100)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
