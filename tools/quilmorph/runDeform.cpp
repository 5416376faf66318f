#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

#include <quilhost/session.h>

#include "binding/bindingFile.h"
#include "binding/bindingKey.h"
#include "binding/faceBindInput.h"
#include "binding/readFile.h"
#include "common/writeFileAtomic.h"
#include "tools/io/correspondenceCsv.h"
#include "tools/io/framePattern.h"
#include "tools/io/membersFile.h"
#include "tools/io/objReader.h"
#include "tools/io/objWriter.h"
#include "tools/io/weightsFile.h"
#include "tools/quilmorph/backgroundKey.h"
#include "tools/quilmorph/bindingOutputs.h"
#include "tools/quilmorph/checkUvs.h"
#include "tools/quilmorph/commandBinding.h"
#include "tools/quilmorph/deformOptions.h"
#include "tools/quilmorph/finitePositions.h"
#include "tools/quilmorph/frameWorkers.h"
#include "tools/quilmorph/hostCommand.h"
#include "tools/quilmorph/hostLines.h"
#include "tools/quilmorph/checkUvs.h"
#include "tools/quilmorph/takeMesh.h"
#include "tools/quilmorph/nodeBinding.h"
#include "tools/quilmorph/takeMesh.h"
#include "tools/quilmorph/outWriter.h"
#include "tools/quilmorph/readInputMeshes.h"
#include "tools/quilmorph/runPaths.h"
#include "tools/quilmorph/sameFaces.h"
#include "tools/quilmorph/selfPath.h"
#include "tools/quilmorph/stagedOutputs.h"
#include "tools/quilmorph/subcommandRuns.h"
#include "tools/quilmorph/targetFrames.h"

namespace {

using quil::io::ObjMesh;
using quil::io::StoredBinding;

int fail(int code, const std::string& message) {
  std::fprintf(stderr, "quilmorph: error: %s\n", message.c_str());
  return code;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Frees everything a mesh holds; a move assignment would keep the text's buffer.
void release(ObjMesh& mesh) { [[maybe_unused]] const ObjMesh released = std::move(mesh); }

// Threads that format OUT: a few, as the machine has them; the bytes are the same for any number.
unsigned formatThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string correspondenceCsvOf(const StoredBinding& b) {
  const size_t n = b.points.size();
  std::vector<int32_t> pa(n), pb(n), pc(n);
  std::vector<float> wa(n), wb(n), wc(n);
  for (size_t i = 0; i < n; ++i) {
    // An unbound point shows as no vertex and no weight.
    const quil::Correspondence p = b.points[i].bound() ? b.points[i] : quil::Correspondence{};
    pa[i] = p.a, pb[i] = p.b, pc[i] = p.c;
    wa[i] = p.wa, wb[i] = p.wb, wc[i] = p.wc;
  }
  return quil::io::correspondenceCsv(pa, pb, pc, wa, wb, wc);
}

}  // namespace

int runDeform(const DeformOptions& o) {
  std::string error;
  const bool sequence = o.frames.has_value();
  if (sequence) {
    if (!quil::io::checkFramePattern(o.target, error)) return fail(2, "--target: " + error);
    if (!quil::io::checkFramePattern(o.out, error)) return fail(2, "--out: " + error);
  }
  if (!checkDeformPaths(o, error)) return fail(2, error);
  const int firstFrame = sequence ? o.frames->first : 0;
  const int lastFrame = sequence ? o.frames->second : 0;
  auto targetPath = [&](int frame) { return sequence ? quil::io::formatFrame(o.target, frame) : o.target; };
  auto outPath = [&](int frame) { return sequence ? quil::io::formatFrame(o.out, frame) : o.out; };
  // Every output is held back until the whole run has succeeded.
  StagedOutputs outputs;
  sayWhenWaiting(o, outputs);
  // The frames after the first may go to workers; with a binding file to restore, they start at once.
  FrameWorkers workers(o, {firstFrame + 1, lastFrame}, outPath);
  if (sequence && lastFrame > firstFrame && !o.binding.empty() && fileExists(o.binding)) {
    const size_t vertices = verticesFromSizes(o.base, targetPath(firstFrame));
    if (const int shared = workers.start(o.binding, {}, outputs, vertices); shared != 0) return shared;
  }

  // Every input is read and checked before the host starts, so that bad input writes nothing.
  ObjMesh base, pre, target;
  if (!readInputMeshes(o.base, o.pre, targetPath(firstFrame), lastFrame > firstFrame, base, pre, target, error))
    return fail(2, error);
  const size_t baseCount = base.vertexCount();
  const size_t targetCount = target.vertexCount();
  if (pre.vertexCount() != targetCount) {
    return fail(2, o.pre + " has " + std::to_string(pre.vertexCount()) + " vertices but " + targetPath(firstFrame) +
                       " has " + std::to_string(targetCount) + "; PRE and TARGET must have the same vertices");
  }
  if (!checkSameFaces({pre.faceCounts, pre.faceVertices}, o.pre, {target.faceCounts, target.faceVertices},
                      targetPath(firstFrame), error))
    return fail(2, error);
  if (o.sameTopo && targetCount < baseCount) {
    return fail(2, "--same-topo needs a target with at least as many vertices as the base (" +
                       std::to_string(targetCount) + " < " + std::to_string(baseCount) + ")");
  }
  const bool restoring = !o.binding.empty() && fileExists(o.binding);
  const quil::io::BindingMethod method = bindingMethodOf(o.method);
  // Bound outside the node, by the faces or the surface binder, through the tools module's command.
  const bool outside = !restoring && method != quil::io::BindingMethod::Node;
  // The tools module's command binds or restores; the node binds by itself otherwise.
  const bool viaCommand = restoring || outside;
  // The meshes stay as they are until the keys are waited for; a file's method is known only once it is read.
  BackgroundMeshKey backgroundKey(base, pre, target, !outside, restoring, restoring);
  std::vector<float> weights;
  if (!o.weights.empty() && !quil::io::readWeights(o.weights, baseCount, weights, error)) return fail(2, error);
  std::vector<int32_t> members;
  if (!o.members.empty() && !quil::io::readMembers(o.members, baseCount, members, error)) return fail(2, error);

  StoredBinding binding;
  // What the report of a binding made in this run reads, kept before the host takes the lists.
  ReportMesh baseReport, preReport;
  bool preFromHost = false;  // whether PRE's positions are to be read back from the host for the report
  if (!viaCommand) {
    const ReportParts parts = reportPartsFor(!o.report.empty(), !o.reportImage.empty());
    if (parts != ReportParts::Positions) baseReport = reportMeshOf(base, parts);
    preReport = reportMeshOf(pre, parts);
    // The host holds PRE's points through the first build; the report reads them back from it after.
    std::vector<double>().swap(preReport.positions);
    preFromHost = true;
  }
  if (restoring) {
    std::string bytes;
    if (!quil::io::readFile(o.binding, bytes, error)) return fail(2, error);
    if (!quil::io::decodeBinding(bytes, binding, error)) return fail(2, o.binding + ": " + error);
    if (!quil::io::checkBindingFits(binding, static_cast<uint32_t>(baseCount), static_cast<uint32_t>(targetCount),
                                    error)) {
      return fail(2, o.binding + ": " + error);
    }
    if (!o.method.empty() && o.method != bindingMethodName(binding.method)) {
      return fail(2, o.binding + ": binding made with the other method than --method " + o.method +
                         "; remove the file to bind again");
    }
    // Version 1 files carry no key (0): only their counts can be checked.
    if (binding.meshKey != 0 && binding.meshKey != backgroundKey.expected(binding)) {
      return fail(2, o.binding + ": binding made for other meshes (" +
                         keyMismatchText(binding, o.base, o.pre, targetPath(firstFrame)) + ")");
    }
  } else if (outside) {
    // The tools module's command binds in UV space: it refuses a PRE without UVs.
    if (pre.u.empty())
      return fail(2,
                  o.pre + ": no UVs (vt); --method " + std::string(bindingMethodName(method)) + " binds in UV space");
  } else {
    // Binding searches in UV space: both meshes need a UV on every vertex.
    if (!checkUvs(target, targetPath(firstFrame), error)) return fail(2, error);
    if (!checkUvs(base, o.base, error)) return fail(2, error);
  }
  const uint64_t bindingKey = outside ? 0 : backgroundKey.made(quil::io::BindingMethod::Node);
  backgroundKey.wait();  // the host takes the meshes' lists below

  quilhost::Session session;
  HostLines lines(session, o, restoring || outside ? 0 : baseCount);  // the points the search reports
  auto writeLog = [&]() { lines.writeLogNow(); };

  const std::string module = modulePath(o.plugin, o.search, o.api);
  if (!session.loadModule(module, error)) return fail(1, error);
  MObject node = session.createNode("quilMorph", error);
  if (node.isNull()) return fail(1, error);
  session.setNumber(node, "absolute", o.absolute ? 1.0 : 0.0);
  session.setNumber(node, "sameTopo", o.sameTopo ? 1.0 : 0.0);
  session.setNumber(node, "envelope", static_cast<double>(o.envelope));
  if (viaCommand ? !connectPreShape(session, node, takeMesh(pre), error)
                 : !session.connectMesh(node, "preMesh", takeMesh(pre), error))
    return fail(2, o.pre + ": " + error);
  release(pre);  // the host holds its own copy
  // What OUT needs of BASE's faces is taken before the host takes them.
  OutWriter outWriter(base, o.base, o.normals);
  if (!session.setInputGeometry(node, 0, takeMesh(base), error)) return fail(2, o.base + ": " + error);
  if (!weights.empty()) session.paintWeights(node, 0, weights);
  // The deformer's set: only its members are visited, bound and moved.
  if (viaCommand && !connectOutputShape(session, node, error)) return fail(1, error);
  if (!o.members.empty() && !session.setMembership(node, 0, members, error)) return fail(2, o.members + ": " + error);
  if (viaCommand && !loadToolsModule(session, o.api, error)) return fail(1, error);
  binding = StoredBinding();  // checked; the command reads the file itself

  quil::Mesh targetMesh = takeMesh(target);
  std::optional<TargetFrames> laterFrames;
  if (lastFrame > firstFrame) laterFrames.emplace(target.layout, targetMesh, o.pre);
  release(target);

  const auto start = std::chrono::steady_clock::now();
  double bindingSeconds = 0.0;
  StoredBinding made;     // the node's stored binding after the first frame
  std::string summary;    // the command's summary line of a binding made outside the node
  std::string workerLog;  // the workers' host lines, in frame order
  // The first frame this process evaluates: a worker's is not the run's.
  const int firstOwnFrame = o.worker ? o.worker->frames.first : firstFrame;
  for (long long frameNumber = firstFrame; frameNumber <= lastFrame; ++frameNumber) {
    const int frame = static_cast<int>(frameNumber);
    if (o.worker && !o.worker->holds(frame)) continue;
    const auto frameStart = std::chrono::steady_clock::now();
    if (frame != firstFrame) {
      size_t frameCount = 0;
      if (!laterFrames->read(targetPath(frame), targetMesh, frameCount, error)) {
        writeLog();
        return fail(2, error);
      }
      if (frameCount != targetCount) {
        writeLog();
        return fail(2, targetPath(frame) + " has " + std::to_string(frameCount) + " vertices, frame " +
                           std::to_string(firstFrame) + " has " + std::to_string(targetCount));
      }
    }
    if (!session.connectMesh(node, "inMesh", std::move(targetMesh), error)) {
      writeLog();
      return fail(2, targetPath(frame) + ": " + error);
    }
    // Bound or restored by the command once the node has its meshes, before its first evaluation.
    if (frame == firstOwnFrame && viaCommand) {
      lines.echo(false);
      const bool ran = restoring
                           ? importThroughCommand(session, node, o.binding, error)
                           : bindThroughCommand(session, node, o, method, !o.binding.empty(), outputs, summary, error);
      lines.echo(true);
      if (!ran) {
        writeLog();
        return fail(restoring ? 2 : 1, error);
      }
    }
    MStatus status = session.evaluate(node, 0);
    if (!status) {
      writeLog();
      return fail(1, "deform failed (" + std::string(status.errorString().asChar()) + ")" +
                         (lines.lastInfo().empty() ? std::string() : ": " + lines.lastInfo()));
    }
    if (frame == firstFrame) {
      bindingSeconds = seconds(std::chrono::steady_clock::now() - frameStart);
      // The binding is fixed from here on: later frames only blend.
      if (!(restoring || outside) || !o.dumpCorrespondence.empty()) {
        made = readStoredBinding(session, node, static_cast<uint32_t>(baseCount), static_cast<uint32_t>(targetCount));
        made.meshKey = bindingKey;
      }
      // The command staged the report, its picture and the binding itself.
      if (outside) printBindingSummary(o, summary, baseCount);
      if (!viaCommand && made.anyBound()) {
        if (preFromHost) preReport.positions = session.meshPoints(node, "preMesh");
        const BindingReport report = nodeBindingReport(made, lines.fellBack(), baseReport, preReport);
        if (!emitBindingReport(o, report, baseReport, preReport, outputs, error)) return fail(1, error);
        std::vector<double>().swap(preReport.positions);
      }
      if (!o.binding.empty() && !viaCommand) {
        if (made.anyBound()) {
          // Committed after OUT: a crash between the renames never leaves a new binding beside an old OUT.
          if (!outputs.stage(o.binding, quil::io::encodeBinding(made), error, StagedOutputs::Turn::last))
            return fail(1, error);
        } else if (!o.quiet) {
          // An envelope of 0 evaluates nothing, so there is no binding to keep.
          std::printf("quilmorph: no binding was made (envelope 0), %s is not written\n", o.binding.c_str());
        }
      }
      if (o.dumpCorrespondence.empty()) made = StoredBinding();  // written; nothing else needs it
    }
    const std::vector<double> points = session.outputPoints(node, 0);
    if (!checkFinitePositions(points, o.base, error)) {
      writeLog();
      return fail(1, outPath(frame) + ": " + error);
    }
    // Formatted and written in bounded pieces: the whole text is never held.
    if (!stageFrameOut(
            outputs, o, frame, outPath(frame),
            [&](const auto& sink) { return outWriter.write(points, outPath(frame), sink, formatThreads()); }, error))
      return fail(1, error);
    // Without a binding file, the workers start once this frame has made the binding.
    if (frame == firstFrame && lastFrame > firstFrame) {
      int shared = workers.start(
          outputs.stagedPathOf(o.binding),
          [&]() {
            const StoredBinding kept =
                readStoredBinding(session, node, static_cast<uint32_t>(baseCount), static_cast<uint32_t>(targetCount));
            return kept.anyBound() ? quil::io::encodeBinding(kept) : std::string();
          },
          outputs, baseCount + targetCount);
      if (shared == 0 && workers.started()) shared = workers.finish(workerLog);
      if (shared != 0) {
        writeLog();
        return shared;
      }
      if (workers.started()) break;
    }
  }
  const double totalSeconds = seconds(std::chrono::steady_clock::now() - start);

  if (!o.dumpCorrespondence.empty()) {
    if (!outputs.stage(o.dumpCorrespondence, correspondenceCsvOf(made), error)) return fail(1, error);
  }
  if (!o.hostLog.empty() && !outputs.stage(o.hostLog, lines.logText() + workerLog, error)) return fail(1, error);
  if (!outputs.commit(error)) return fail(1, error);
  reportWorkerEnd(o);
  if (sequence && !o.quiet && !o.worker) {
    std::printf("quilmorph: %lld frames, %zu points, binding %.3f s, frames %.3f s\n",
                static_cast<long long>(lastFrame) - firstFrame + 1, baseCount, bindingSeconds,
                totalSeconds - bindingSeconds);
  }
  return 0;
}
