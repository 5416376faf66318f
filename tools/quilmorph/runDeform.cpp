#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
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
#include "tools/quilmorph/nodeBinding.h"
#include "tools/quilmorph/takeMesh.h"
#include "tools/quilmorph/outWriter.h"
#include "tools/quilmorph/readInputMeshes.h"
#include "tools/quilmorph/runPaths.h"
#include "tools/quilmorph/sameFaces.h"
#include "tools/quilmorph/selfPath.h"
#include "tools/quilmorph/stagedOutputs.h"
#include "tools/quilmorph/startOrRun.h"
#include "tools/quilmorph/subcommandRuns.h"
#include "tools/quilmorph/targetFrames.h"

namespace {

using quil::io::ObjMesh;
using quil::io::StoredBinding;

int printFailure(int code, const std::string& message) {
  std::fprintf(stderr, "quilmorph: error: %s\n", message.c_str());
  return code;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Frees everything a mesh holds; a move assignment would keep the text's buffer.
void release(ObjMesh& mesh) { [[maybe_unused]] const ObjMesh released = std::move(mesh); }

// Threads that format OUT: a few, as this process has CPUs; the bytes are the same for any number.
unsigned formatThreads() { return std::clamp(cpusOfThisProcess(), 1u, 4u); }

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

// One deform run, step by step in the order runDeform takes them. A step returns 0 to go on, or the run's
// exit status with its one error line printed. The members are declared in the order the run makes them:
// the host ends before the meshes it took, the workers before the outputs they write into.
class DeformRun {
 public:
  explicit DeformRun(const DeformOptions& o)
      : o_(o),
        sequence_(o.frames.has_value()),
        firstFrame_(sequence_ ? o.frames->first : 0),
        lastFrame_(sequence_ ? o.frames->second : 0),
        workers_(o, {firstFrame_, lastFrame_}, [this](int frame) { return outPath(frame); }) {}

  int checkPaths();
  int startWorkersOnSavedBinding();
  int readInputs();
  int checkBinding();
  int setUpHost();
  int evaluateFrames();
  int stageRunFiles();
  int commit();

 private:
  std::string targetPath(int frame) const { return sequence_ ? quil::io::formatFrame(o_.target, frame) : o_.target; }
  std::string outPath(int frame) const { return sequence_ ? quil::io::formatFrame(o_.out, frame) : o_.out; }
  // The first frame this process evaluates: a worker's is not the run's.
  int firstOwnFrame() const { return o_.worker ? o_.worker->frames.first : firstFrame_; }
  // A failure once the host runs: its log so far is written at once, since it tells why.
  int failWithLog(int code, const std::string& message) {
    if (const int checked = joinSavedCheck(); checked != 0) return checked;
    lines_->writeLogNow();
    return fail(code, message);
  }
  // Every error line of the run: a refusal of the binding file, checked beside the host, comes first.
  int fail(int code, const std::string& message) {
    if (const int checked = joinSavedCheck(); checked != 0) return checked;
    return printFailure(code, message);
  }
  int readMeshes();
  int checkOwnFirstFrame();
  std::string readSavedBinding();
  bool savedFileRead();
  std::string savedBindingError();
  int joinSavedCheck();
  int connectFrame(int frame);
  int bindOrRestore();
  int restoreArrays();
  int evaluate(int frame);
  int keepBinding();
  int writeOut(int frame);
  int shareLaterFrames();
  int waitForWorkers();

  const DeformOptions& o_;
  const bool sequence_;
  const int firstFrame_, lastFrame_;
  // Every output is held back until the whole run has succeeded.
  StagedOutputs outputs_;
  FrameWorkers workers_;
  ObjMesh base_, pre_, target_;
  size_t baseCount_ = 0, targetCount_ = 0;
  bool restoring_ = false;
  quil::io::BindingMethod method_ = quil::io::BindingMethod::Surface;
  // Bound outside the node, by the faces or the surface binder, through the tools module's command.
  bool outside_ = false;
  // The tools module's command binds or restores; the node binds by itself otherwise. A worker restores
  // without it: see restoreArrays.
  bool viaCommand_ = false;
  std::optional<BackgroundMeshKey> backgroundKey_;
  std::vector<float> weights_;
  std::vector<int32_t> members_;
  StoredBinding binding_;
  // What the report of a binding made in this run reads, kept before the host takes the lists.
  ReportMesh baseReport_, preReport_;
  bool preFromHost_ = false;  // whether PRE's positions are to be read back from the host for the report
  uint64_t bindingKey_ = 0;
  std::optional<quilhost::Session> session_;
  std::optional<HostLines> lines_;
  MObject node_;
  std::optional<OutWriter> outWriter_;
  quil::Mesh targetMesh_;
  std::optional<TargetFrames> laterFrames_;
  double bindingSeconds_ = 0.0, totalSeconds_ = 0.0;
  StoredBinding made_;     // the node's stored binding after the first frame
  std::string summary_;    // the command's summary line of a binding made outside the node
  std::string workerLog_;  // the workers' host lines, in frame order
  // With workers running, BASE and PRE as the binding file's check reads them, copied: the check goes on
  // while the host holds the meshes and restores, up to the first evaluation.
  quil::Mesh keyBase_, keyPre_;
  bool keyCopied_ = false;
  // Without workers, a binding file of the host kind has its key checked by the command's import alone:
  // the same key over the same meshes, the host's by then. Its refusal is told as this run's check tells it.
  bool keyToCommand_ = false;
  // The binding file to restore, read and decoded into binding_ while the meshes are read, then checked
  // on a thread while the host starts: each gives the error line's text, or nothing. Last, so that they
  // are waited for before anything they read goes.
  std::future<std::string> fileRead_, fileCheck_;
  std::optional<std::string> fileError_;  // what reading it gave, once waited for
};

int DeformRun::checkPaths() {
  std::string error;
  if (sequence_) {
    if (!quil::io::checkFramePattern(o_.target, error)) return fail(2, "--target: " + error);
    if (!quil::io::checkFramePattern(o_.out, error)) return fail(2, "--out: " + error);
  }
  if (!checkDeformPaths(o_, error)) return fail(2, error);
  sayWhenWaiting(o_, outputs_);
  return 0;
}

// The frames after the first may go to workers; with a binding file to restore, they start at once.
int DeformRun::startWorkersOnSavedBinding() {
  if (sequence_ && lastFrame_ > firstFrame_ && !o_.binding.empty() && fileExists(o_.binding)) {
    const size_t vertices = verticesFromSizes(o_.base, targetPath(firstFrame_));
    return workers_.start(o_.binding, {}, outputs_, vertices);
  }
  return 0;
}

// BASE, PRE and the first frame's TARGET, with what they must have in common.
int DeformRun::readMeshes() {
  std::string error;
  if (!readInputMeshes(o_.base, o_.pre, targetPath(firstOwnFrame()), lastFrame_ > firstFrame_, o_.maxInputSize, base_,
                       pre_, target_, error))
    return fail(2, error);
  baseCount_ = base_.vertexCount();
  targetCount_ = target_.vertexCount();
  if (o_.worker) return checkOwnFirstFrame();
  if (pre_.vertexCount() != targetCount_) {
    return fail(2, o_.pre + " has " + std::to_string(pre_.vertexCount()) + " vertices but " + targetPath(firstFrame_) +
                       " has " + std::to_string(targetCount_) + "; PRE and TARGET must have the same vertices");
  }
  if (!checkSameFaces({pre_.faceCounts, pre_.faceVertices}, o_.pre, {target_.faceCounts, target_.faceVertices},
                      targetPath(firstFrame_), o_.maxInputSize, error))
    return fail(2, error);
  if (o_.sameTopo && targetCount_ < baseCount_) {
    return fail(2, "--same-topo needs a target with at least as many vertices as the base (" +
                       std::to_string(targetCount_) + " < " + std::to_string(baseCount_) + ")");
  }
  return 0;
}

// A worker takes its own first frame, not the run's, as the layout of its later frames: the run has checked
// its first frame against PRE, so PRE stands for it here, and a bad frame is told as a later frame is.
int DeformRun::checkOwnFirstFrame() {
  std::string error;
  const std::string path = targetPath(firstOwnFrame());
  if (!checkSameFaces({pre_.faceCounts, pre_.faceVertices}, o_.pre, {target_.faceCounts, target_.faceVertices}, path,
                      o_.maxInputSize, error))
    return fail(2, error);
  if (targetCount_ != pre_.vertexCount()) {
    return fail(2, path + " has " + std::to_string(targetCount_) + " vertices, frame " + std::to_string(firstFrame_) +
                       " has " + std::to_string(pre_.vertexCount()));
  }
  return 0;
}

// Every input is read and checked before the host starts, so that bad input writes nothing.
int DeformRun::readInputs() {
  restoring_ = !o_.binding.empty() && fileExists(o_.binding);
  if (restoring_) fileRead_ = startOrRun([this] { return readSavedBinding(); });
  if (const int status = readMeshes(); status != 0) return status;
  method_ = o_.method.value_or(quil::io::BindingMethod::Surface);
  outside_ = !restoring_ && method_ != quil::io::BindingMethod::Node;
  viaCommand_ = (restoring_ && !o_.worker) || outside_;
  // The meshes stay as they are until the keys are waited for; a file's method is known only once it is read.
  const bool checkingFile = restoring_ && !o_.worker;
  // A key of the host kind is worked out whole when checked; a worker neither checks a file nor saves a
  // binding, and a restoring run saves none: they need no key worked out ahead.
  const bool hostKind = checkingFile && savedFileRead() && binding_.version >= quil::io::kHostKeyVersion;
  if (!o_.worker && !hostKind)
    backgroundKey_.emplace(base_, pre_, target_, !outside_ && !restoring_, checkingFile, checkingFile);
  std::string error;
  if (!o_.weights.empty() && !quil::io::readWeights(o_.weights, baseCount_, weights_, error, o_.maxInputSize))
    return fail(2, error);
  if (!o_.members.empty() && !quil::io::readMembers(o_.members, baseCount_, members_, error, o_.maxInputSize))
    return fail(2, error);
  return 0;
}

std::string DeformRun::readSavedBinding() {
  std::string bytes, error;
  if (!quil::io::readFile(o_.binding, bytes, error, o_.maxInputSize)) return error;
  if (!quil::io::decodeBinding(bytes, binding_, error)) return o_.binding + ": " + error;
  return {};
}

// Whether the binding file read beside the meshes decoded: its version tells which keys are worked out ahead.
bool DeformRun::savedFileRead() {
  if (fileRead_.valid()) fileError_ = fileRead_.get();
  return fileError_ && fileError_->empty();
}

// A binding file to restore must fit the meshes and the method asked for.
std::string DeformRun::savedBindingError() {
  std::string error = fileError_ ? *fileError_ : readSavedBinding();
  if (!error.empty()) return error;
  if (!quil::io::checkBindingFits(binding_, static_cast<uint32_t>(baseCount_), static_cast<uint32_t>(targetCount_),
                                  error)) {
    return o_.binding + ": " + error;
  }
  if (o_.method && *o_.method != binding_.method) {
    return o_.binding + ": binding made with the other method than --method " + bindingMethodName(*o_.method) +
           "; remove the file to bind again";
  }
  // Version 1 files carry no key (0): only their counts can be checked. A key left to the command is
  // checked by its import.
  if (binding_.meshKey == 0 || keyToCommand_) return {};
  const uint64_t expected = backgroundKey_ ? backgroundKey_->expected(binding_)
                            : keyCopied_   ? hostBindingKey(binding_.method, keyBase_, keyPre_)
                                           : hostBindingKey(binding_.method, base_, pre_);
  return binding_.meshKey == expected
             ? std::string()
             : otherMeshesError(o_.binding, binding_, o_.base, o_.pre, targetPath(firstFrame_));
}

// A refused binding file is told before anything of the host, which then writes nothing.
int DeformRun::joinSavedCheck() {
  if (!fileCheck_.valid()) return 0;
  const std::string error = fileCheck_.get();
  std::vector<quil::Correspondence>().swap(binding_.points);  // checked; the command reads the file itself
  keyBase_ = quil::Mesh();                                    // the check is done with its copies
  keyPre_ = quil::Mesh();
  return error.empty() ? 0 : printFailure(2, error);
}

// What binding or restoring needs of the inputs, checked before the host starts.
int DeformRun::checkBinding() {
  std::string error;
  if (!viaCommand_ && !restoring_) {
    const ReportParts parts = reportPartsFor(!o_.report.empty(), !o_.reportImage.empty());
    if (parts != ReportParts::Positions) baseReport_ = reportMeshOf(base_, parts);
    preReport_ = reportMeshOf(pre_, parts);
    // The host holds PRE's points through the first build; the report reads them back from it after.
    std::vector<double>().swap(preReport_.positions);
    preFromHost_ = true;
  }
  if (restoring_ && !o_.worker) {
    // Checked beside the host's start, once the keys below are done with: see setUpHost.
  } else if (restoring_) {
    // Checked by the run that started this worker.
  } else if (outside_) {
    // The tools module's command binds in UV space: it refuses a PRE without UVs.
    if (pre_.u.empty())
      return fail(2,
                  o_.pre + ": no UVs (vt); --method " + std::string(bindingMethodName(method_)) + " binds in UV space");
  } else {
    // Binding searches in UV space: both meshes need a UV on every vertex.
    if (!checkUvs(target_, targetPath(firstFrame_), error)) return fail(2, error);
    if (!checkUvs(base_, o_.base, error)) return fail(2, error);
  }
  bindingKey_ = viaCommand_ || o_.worker ? 0 : backgroundKey_->made(quil::io::BindingMethod::Node);
  if (backgroundKey_) backgroundKey_->wait();  // the host takes the meshes' lists below
  if (restoring_ && !o_.worker) {
    keyCopied_ = workers_.started() && !backgroundKey_;
    keyToCommand_ = !workers_.started() && !backgroundKey_;
    if (keyCopied_) {
      keyBase_ = static_cast<const quil::Mesh&>(base_);
      keyPre_ = static_cast<const quil::Mesh&>(pre_);
    }
    fileCheck_ = startOrRun([this] { return savedBindingError(); });
  }
  return 0;
}

// The module, its node and what the node is given before the first frame.
int DeformRun::setUpHost() {
  quilhost::Session& session = session_.emplace();
  lines_.emplace(session, o_, restoring_ || outside_ ? 0 : baseCount_);  // the points the search reports
  std::string error;
  const std::string module = modulePath(o_.plugin, o_.search, o_.api);
  const bool loaded = session.loadModule(module, error);
  if (loaded) node_ = session.createNode("quilMorph", error);
  // The binding file's check has run beside the loading; unless it has copies, the meshes it reads are taken below.
  if (const int checked = keyCopied_ ? 0 : joinSavedCheck(); checked != 0) return checked;
  if (!loaded || node_.isNull()) return fail(1, error);
  session.setNumber(node_, "absolute", o_.absolute ? 1.0 : 0.0);
  session.setNumber(node_, "sameTopo", o_.sameTopo ? 1.0 : 0.0);
  session.setNumber(node_, "envelope", static_cast<double>(o_.envelope));
  if (viaCommand_ ? !connectPreShape(session, node_, takeMesh(pre_), error)
                  : !session.connectMesh(node_, "preMesh", takeMesh(pre_), error))
    return fail(2, o_.pre + ": " + error);
  release(pre_);  // the host holds its own copy
  // What OUT needs of BASE's faces is taken before the host takes them.
  outWriter_.emplace(base_, o_.base, o_.normals);
  if (!session.setInputGeometry(node_, 0, takeMesh(base_), error)) return fail(2, o_.base + ": " + error);
  if (!weights_.empty()) session.paintWeights(node_, 0, weights_);
  // The deformer's set: only its members are visited, bound and moved.
  if (viaCommand_ && !connectOutputShape(session, node_, error)) return fail(1, error);
  if (!o_.members.empty() && !session.setMembership(node_, 0, members_, error))
    return fail(2, o_.members + ": " + error);
  if (viaCommand_ && !loadToolsModule(session, o_.api, error)) return fail(1, error);

  targetMesh_ = takeMesh(target_);
  if (lastFrame_ > firstFrame_) laterFrames_.emplace(target_.layout, targetMesh_, o_.pre, o_.maxInputSize);
  release(target_);
  return 0;
}

// Reads a later frame's TARGET, and hands the frame's TARGET to the node.
int DeformRun::connectFrame(int frame) {
  std::string error;
  if (frame != firstOwnFrame()) {
    size_t frameCount = 0;
    if (!laterFrames_->read(targetPath(frame), targetMesh_, frameCount, error)) return failWithLog(2, error);
    if (frameCount != targetCount_) {
      return failWithLog(2, targetPath(frame) + " has " + std::to_string(frameCount) + " vertices, frame " +
                                std::to_string(firstFrame_) + " has " + std::to_string(targetCount_));
    }
  }
  if (!session_->connectMesh(node_, "inMesh", std::move(targetMesh_), error))
    return failWithLog(2, targetPath(frame) + ": " + error);
  return 0;
}

// A worker's binding file has been checked by its run, against the same files: the worker gives the node
// its six arrays whole, as a saved scene gives them back, rather than through the command, which would
// check the file's key over BASE and PRE again and write the arrays element by element.
int DeformRun::restoreArrays() {
  if (!savedFileRead()) return failWithLog(2, fileError_.value_or(o_.binding + ": not read"));
  std::string error;
  if (!quil::io::checkBindingFits(binding_, static_cast<uint32_t>(baseCount_), static_cast<uint32_t>(targetCount_),
                                  error))
    return failWithLog(2, o_.binding + ": " + error);
  if (!writeStoredBinding(*session_, node_, binding_.points))
    return failWithLog(1, "the stored binding could not be written");
  binding_ = StoredBinding();
  return 0;
}

// Bound or restored once the node has its meshes, before its first evaluation: by the command, but for a
// worker's restore.
int DeformRun::bindOrRestore() {
  lines_->echo(false);
  // A worker shows nothing of its restoring evaluation: see evaluate.
  if (restoring_ && o_.worker) return restoreArrays();
  std::string error;
  const bool ran =
      restoring_ ? importThroughCommand(*session_, node_, o_.binding, error)
                 : bindThroughCommand(*session_, node_, o_, method_, !o_.binding.empty(), outputs_, summary_, error);
  lines_->echo(true);
  if (const int checked = joinSavedCheck(); checked != 0) return checked;
  if (!ran && keyToCommand_ && error.find(kOtherMeshes) != std::string::npos)
    return fail(2, otherMeshesError(o_.binding, binding_, o_.base, o_.pre, targetPath(firstFrame_)));
  if (!ran) return failWithLog(restoring_ ? 2 : 1, error);
  return 0;
}

int DeformRun::evaluate(int frame) {
  MStatus status = session_->evaluate(node_, 0);
  // What a worker's first evaluation shows belongs to the restore, which the run's first frame has shown:
  // evaluated again, the frame shows what a run of one process shows for it.
  if (status && o_.worker && frame == firstOwnFrame() && (!o_.quiet || !o_.hostLog.empty())) {
    lines_->echo(true);
    status = session_->evaluate(node_, 0);
  }
  if (!status) {
    return failWithLog(1, "deform failed (" + std::string(status.errorString().asChar()) + ")" +
                              (lines_->lastInfo().empty() ? std::string() : ": " + lines_->lastInfo()));
  }
  return 0;
}

// After the first frame the binding is fixed: later frames only blend. What was bound is reported and kept.
int DeformRun::keepBinding() {
  std::string error;
  if (!(restoring_ || outside_) || !o_.dumpCorrespondence.empty()) {
    made_ = readStoredBinding(*session_, node_, static_cast<uint32_t>(baseCount_), static_cast<uint32_t>(targetCount_));
    made_.meshKey = bindingKey_;
  }
  // The command staged the report, its picture and the binding itself.
  if (outside_) printBindingSummary(o_, o_.sameTopo, summary_, baseCount_);
  if (!viaCommand_ && made_.anyBound()) {
    if (preFromHost_) preReport_.positions = session_->meshPoints(node_, "preMesh");
    const BindingReport report = nodeBindingReport(made_, lines_->fellBack(), baseReport_, preReport_);
    if (!emitBindingReport(o_, o_.sameTopo, report, baseReport_, preReport_, outputs_, error)) return fail(1, error);
    std::vector<double>().swap(preReport_.positions);
  }
  if (!o_.binding.empty() && !viaCommand_) {
    if (made_.anyBound()) {
      // Committed after OUT: a crash between the renames never leaves a new binding beside an old OUT.
      if (!outputs_.stage(o_.binding, quil::io::encodeBinding(made_), error, StagedOutputs::Turn::last))
        return fail(1, error);
    } else if (!o_.quiet) {
      // An envelope of 0 evaluates nothing, so there is no binding to keep.
      std::printf("quilmorph: no binding was made (envelope 0), %s is not written\n", o_.binding.c_str());
    }
  }
  if (o_.dumpCorrespondence.empty()) made_ = StoredBinding();  // written; nothing else needs it
  return 0;
}

int DeformRun::writeOut(int frame) {
  std::string error;
  const std::vector<double> points = session_->outputPoints(node_, 0);
  if (!checkFinitePositions(points, o_.base, error)) return failWithLog(1, outPath(frame) + ": " + error);
  // Formatted and written in bounded pieces: the whole text is never held.
  if (!stageFrameOut(
          outputs_, o_, frame, outPath(frame),
          [&](const auto& sink) { return outWriter_->write(points, outPath(frame), sink, formatThreads()); }, error))
    return fail(1, error);
  return 0;
}

// Without a binding file, the workers start once the first frame has made the binding.
int DeformRun::shareLaterFrames() {
  const int shared = workers_.start(
      outputs_.stagedPathOf(o_.binding),
      [&]() {
        const StoredBinding kept =
            readStoredBinding(*session_, node_, static_cast<uint32_t>(baseCount_), static_cast<uint32_t>(targetCount_));
        return kept.anyBound() ? quil::io::encodeBinding(kept) : std::string();
      },
      outputs_, baseCount_ + targetCount_);
  if (shared != 0) lines_->writeLogNow();
  return shared;
}

// Once this process has deformed its own share.
int DeformRun::waitForWorkers() {
  const int status = workers_.started() ? workers_.finish(workerLog_) : 0;
  if (status != 0) lines_->writeLogNow();  // the workers printed the error line
  return status;
}

int DeformRun::evaluateFrames() {
  const auto start = std::chrono::steady_clock::now();
  for (long long frameNumber = firstFrame_; frameNumber <= lastFrame_; ++frameNumber) {
    const int frame = static_cast<int>(frameNumber);
    if (o_.worker ? !o_.worker->holds(frame) : frame > workers_.ownLast()) continue;
    const auto frameStart = std::chrono::steady_clock::now();
    int status = connectFrame(frame);
    if (status == 0 && frame == firstOwnFrame() && (viaCommand_ || restoring_)) status = bindOrRestore();
    if (status == 0) status = evaluate(frame);
    if (status != 0) return status;
    if (frame == firstFrame_) {
      bindingSeconds_ = seconds(std::chrono::steady_clock::now() - frameStart);
      if (const int kept = keepBinding(); kept != 0) return kept;
    }
    if (const int written = writeOut(frame); written != 0) return written;
    if (frame == firstFrame_ && lastFrame_ > firstFrame_) {
      if (const int shared = shareLaterFrames(); shared != 0) return shared;
    }
  }
  if (const int waited = waitForWorkers(); waited != 0) return waited;
  totalSeconds_ = seconds(std::chrono::steady_clock::now() - start);
  return 0;
}

// What the run writes besides every frame's OUT and the binding.
int DeformRun::stageRunFiles() {
  std::string error;
  if (!o_.dumpCorrespondence.empty()) {
    if (!outputs_.stage(o_.dumpCorrespondence, correspondenceCsvOf(made_), error)) return fail(1, error);
  }
  if (!o_.hostLog.empty() && !outputs_.stage(o_.hostLog, lines_->logText() + workerLog_, error)) return fail(1, error);
  return 0;
}

int DeformRun::commit() {
  std::string error;
  if (!outputs_.commit(error)) return fail(1, error);
  reportWorkerEnd(o_);
  if (sequence_ && !o_.quiet && !o_.worker) {
    std::printf("quilmorph: %lld frames, %zu points, binding %.3f s, frames %.3f s\n",
                static_cast<long long>(lastFrame_) - firstFrame_ + 1, baseCount_, bindingSeconds_,
                totalSeconds_ - bindingSeconds_);
  }
  return 0;
}

}  // namespace

int runDeform(const DeformOptions& o) {
  DeformRun run(o);
  int status = run.checkPaths();
  if (status == 0) status = run.startWorkersOnSavedBinding();
  if (status == 0) status = run.readInputs();      // BASE, PRE, TARGET, weights, members
  if (status == 0) status = run.checkBinding();    // the file to restore, or what binding needs
  if (status == 0) status = run.setUpHost();       // the module, the node and its meshes
  if (status == 0) status = run.evaluateFrames();  // bind or restore, then each frame: evaluate, write OUT
  if (status == 0) status = run.stageRunFiles();   // the correspondence dump and the host log
  if (status == 0) status = run.commit();
  return status;
}
