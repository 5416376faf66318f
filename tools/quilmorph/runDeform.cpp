#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <quilhost/session.h>

#include "deformOptions.h"
#include "io/bindingFile.h"
#include "io/correspondenceCsv.h"
#include "io/framePattern.h"
#include "io/objReader.h"
#include "io/objWriter.h"
#include "io/readFile.h"
#include "io/weightsFile.h"
#include "io/writeFileAtomic.h"
#include "meshInput.h"
#include "progressBar.h"
#include "selfPath.h"
#include "stagedOutputs.h"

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

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One stored array attribute of the node as binding elements.
template <class T>
void readElements(quilhost::Session& session, const MObject& node, const char* attribute,
                  std::vector<quil::io::StoredElement<T>>& out) {
  std::vector<uint32_t> logical;
  std::vector<double> values;
  session.getArray(node, attribute, logical, values);
  for (size_t i = 0; i < logical.size(); ++i) out.push_back({logical[i], static_cast<T>(values[i])});
}

template <class T>
void writeElements(quilhost::Session& session, const MObject& node, const char* attribute,
                   const std::vector<quil::io::StoredElement<T>>& elements) {
  std::vector<uint32_t> logical;
  std::vector<double> values;
  for (const auto& e : elements) {
    logical.push_back(e.index);
    values.push_back(static_cast<double>(e.value));
  }
  session.setArray(node, attribute, logical, values);
}

// The node's stored attributes as a binding file's contents.
StoredBinding readStoredBinding(quilhost::Session& session, const MObject& node, uint32_t baseCount,
                                uint32_t targetCount) {
  StoredBinding b;
  b.baseCount = baseCount;
  b.targetCount = targetCount;
  readElements(session, node, "pointsA", b.pointsA);
  readElements(session, node, "pointsB", b.pointsB);
  readElements(session, node, "pointsC", b.pointsC);
  readElements(session, node, "weightsA", b.weightsA);
  readElements(session, node, "weightsB", b.weightsB);
  readElements(session, node, "weightsC", b.weightsC);
  return b;
}

void restoreStoredBinding(quilhost::Session& session, const MObject& node, const StoredBinding& b) {
  writeElements(session, node, "pointsA", b.pointsA);
  writeElements(session, node, "pointsB", b.pointsB);
  writeElements(session, node, "pointsC", b.pointsC);
  writeElements(session, node, "weightsA", b.weightsA);
  writeElements(session, node, "weightsB", b.weightsB);
  writeElements(session, node, "weightsC", b.weightsC);
}

// One column of the dump, by geometry index; `missing` where no element is stored.
template <class T>
std::vector<T> byIndex(const std::vector<quil::io::StoredElement<T>>& elements, size_t count, T missing) {
  std::vector<T> out(count, missing);
  for (const auto& e : elements) {
    if (e.index < count) out[e.index] = e.value;
  }
  return out;
}

std::string correspondenceCsvOf(const StoredBinding& b) {
  const size_t n = b.baseCount;
  const float none = std::nanf("");
  return quil::io::correspondenceCsv(byIndex(b.pointsA, n, -1), byIndex(b.pointsB, n, -1), byIndex(b.pointsC, n, -1),
                                     byIndex(b.weightsA, n, none), byIndex(b.weightsB, n, none),
                                     byIndex(b.weightsC, n, none));
}

// A binding as a first build leaves it: every attribute holds one element per base vertex.
bool bindingComplete(const StoredBinding& b, std::string& error) {
  const size_t counts[6] = {b.pointsA.size(), b.pointsB.size(), b.pointsC.size(),
                            b.weightsA.size(), b.weightsB.size(), b.weightsC.size()};
  const char* names[6] = {"pointsA", "pointsB", "pointsC", "weightsA", "weightsB", "weightsC"};
  for (int k = 0; k < 6; ++k) {
    // Logical indices are increasing and below the base count, so a full count means 0..n-1.
    if (counts[k] != b.baseCount) {
      error = std::string("incomplete binding: ") + names[k] + " holds " + std::to_string(counts[k]) + " of " +
              std::to_string(b.baseCount) + " points";
      return false;
    }
  }
  return true;
}

std::string modulePath(const DeformOptions& o) {
  if (!o.plugin.empty()) return o.plugin;
  const std::string dir = executableDir();
  if (o.search == "reference") return dir + "/../../plugins/reference/" + o.api + "/quilMorphDeformer.so";
  return dir + "/../../plugins/" + o.api + "/quilMorphDeformer.so";
}

}  // namespace

int runDeform(const DeformOptions& o) {
  std::string error;
  const bool sequence = o.frames.has_value();
  if (sequence) {
    if (!quil::io::checkFramePattern(o.target, error)) return fail(2, "--target: " + error);
    if (!quil::io::checkFramePattern(o.out, error)) return fail(2, "--out: " + error);
  }
  const int firstFrame = sequence ? o.frames->first : 0;
  const int lastFrame = sequence ? o.frames->second : 0;
  auto targetPath = [&](int frame) { return sequence ? quil::io::formatFrame(o.target, frame) : o.target; };
  auto outPath = [&](int frame) { return sequence ? quil::io::formatFrame(o.out, frame) : o.out; };
  // Every output is held back until the whole run has succeeded.
  StagedOutputs outputs;

  // Every input is read and checked before the host starts, so that bad input writes nothing.
  ObjMesh base, pre, target;
  if (!quil::io::readObj(o.base, base, error)) return fail(2, error);
  if (!quil::io::readObj(o.pre, pre, error)) return fail(2, error);
  if (!quil::io::readObj(targetPath(firstFrame), target, error)) return fail(2, error);
  const size_t baseCount = base.vertexCount();
  const size_t targetCount = target.vertexCount();
  if (pre.vertexCount() != targetCount) {
    return fail(2, o.pre + " has " + std::to_string(pre.vertexCount()) + " vertices but " + targetPath(firstFrame) +
                       " has " + std::to_string(targetCount) + "; PRE and TARGET must have the same vertices");
  }
  if (o.sameTopo && targetCount < baseCount) {
    return fail(2, "--same-topo needs a target with at least as many vertices as the base (" +
                       std::to_string(targetCount) + " < " + std::to_string(baseCount) + ")");
  }
  const uint64_t bindingKey = meshKey(base, target);
  std::vector<float> weights;
  if (!o.weights.empty() && !quil::io::readWeights(o.weights, baseCount, weights, error)) return fail(2, error);

  StoredBinding binding;
  const bool restoring = !o.binding.empty() && fileExists(o.binding);
  if (restoring) {
    std::string bytes;
    if (!quil::io::readFile(o.binding, bytes, error)) return fail(2, error);
    if (!quil::io::decodeBinding(bytes, binding, error)) return fail(2, o.binding + ": " + error);
    if (!quil::io::checkBindingFits(binding, static_cast<uint32_t>(baseCount), static_cast<uint32_t>(targetCount),
                                    error)) {
      return fail(2, o.binding + ": " + error);
    }
    if (!bindingComplete(binding, error)) return fail(2, o.binding + ": " + error);
    if (binding.meshKey != bindingKey) {
      return fail(2, o.binding + ": binding made for other meshes (their UV layout or faces differ from " + o.base +
                         " and " + targetPath(firstFrame) + ")");
    }
  } else {
    // Binding searches in UV space: both meshes need a UV on every vertex.
    if (!checkUvs(target, targetPath(firstFrame), error)) return fail(2, error);
    if (!checkUvs(base, o.base, error)) return fail(2, error);
  }

  quilhost::Session session;
  std::vector<std::string> log;
  ProgressBar bar(stderr);
  const bool drawBar = isatty(STDERR_FILENO) != 0;
  std::string lastInfo;
  session.addListener([&](const quilhost::HostEvent& e) {
    if (!o.hostLog.empty()) log.push_back(quilhost::formatEvent(e));
    if (e.kind == quilhost::HostEvent::Kind::Info) {
      lastInfo = e.text;
      if (!o.quiet) {
        if (drawBar) bar.suspend();
        std::fwrite(e.text.data(), 1, e.text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        if (drawBar) bar.resume();
      }
    }
    if (drawBar) bar.onEvent(e);
  });
  // The log of a failed run is kept too: it is what tells why.
  auto logText = [&]() {
    std::string text;
    for (const auto& line : log) text += line + "\n";
    return text;
  };
  auto writeLog = [&]() {
    std::string logError;
    if (!o.hostLog.empty()) quil::io::writeFileAtomic(o.hostLog, logText(), logError);
  };

  const std::string module = modulePath(o);
  if (!session.loadModule(module, error)) return fail(1, error);
  MObject node = session.createNode("quilMorph", error);
  if (node.isNull()) return fail(1, error);
  session.setNumber(node, "absolute", o.absolute ? 1.0 : 0.0);
  session.setNumber(node, "sameTopo", o.sameTopo ? 1.0 : 0.0);
  session.setNumber(node, "envelope", static_cast<double>(o.envelope));
  if (!session.connectMesh(node, "preMesh", takeMeshDesc(pre), error)) return fail(2, o.pre + ": " + error);
  release(pre);  // the host holds its own copy
  if (!session.setInputGeometry(node, 0, takeMeshDesc(base), error)) return fail(2, o.base + ": " + error);
  if (!weights.empty()) session.paintWeights(node, 0, weights);
  if (restoring) restoreStoredBinding(session, node, binding);

  const auto start = std::chrono::steady_clock::now();
  double bindingSeconds = 0.0;
  StoredBinding made;  // the node's stored binding after the first frame
  for (long long frameNumber = firstFrame; frameNumber <= lastFrame; ++frameNumber) {
    const int frame = static_cast<int>(frameNumber);
    const auto frameStart = std::chrono::steady_clock::now();
    if (frame != firstFrame) {
      if (!quil::io::readObj(targetPath(frame), target, error)) {
        writeLog();
        return fail(2, error);
      }
      if (target.vertexCount() != targetCount) {
        writeLog();
        return fail(2, targetPath(frame) + " has " + std::to_string(target.vertexCount()) + " vertices, frame " +
                           std::to_string(firstFrame) + " has " + std::to_string(targetCount));
      }
    }
    if (!session.connectMesh(node, "inMesh", takeMeshDesc(target), error)) {
      writeLog();
      return fail(2, targetPath(frame) + ": " + error);
    }
    release(target);
    MStatus status = session.evaluate(node, 0);
    if (!status) {
      writeLog();
      return fail(1, "deform failed (" + status.errorString().str() + ")" +
                         (lastInfo.empty() ? std::string() : ": " + lastInfo));
    }
    if (frame == firstFrame) {
      bindingSeconds = seconds(std::chrono::steady_clock::now() - frameStart);
      // The binding is fixed from here on: later frames only blend.
      if (!o.dumpCorrespondence.empty() || (!o.binding.empty() && !restoring)) {
        made = readStoredBinding(session, node, static_cast<uint32_t>(baseCount), static_cast<uint32_t>(targetCount));
        made.meshKey = bindingKey;
      }
      if (!o.binding.empty() && !restoring) {
        std::string incomplete;
        if (bindingComplete(made, incomplete)) {
          if (!outputs.stage(o.binding, quil::io::encodeBinding(made), error)) return fail(1, error);
        } else if (!o.quiet) {
          // An envelope of 0 evaluates nothing, so there is no binding to keep.
          std::printf("quilmorph: no binding was made (envelope 0), %s is not written\n", o.binding.c_str());
        }
      }
    }
    const std::string text = quil::io::writeObjWithPositions(base, session.outputPoints(node, 0));
    if (!outputs.stage(outPath(frame), text, error)) return fail(1, error);
  }
  const double totalSeconds = seconds(std::chrono::steady_clock::now() - start);

  if (!o.dumpCorrespondence.empty()) {
    if (!outputs.stage(o.dumpCorrespondence, correspondenceCsvOf(made), error)) return fail(1, error);
  }
  if (!o.hostLog.empty() && !outputs.stage(o.hostLog, logText(), error)) return fail(1, error);
  if (!outputs.commit(error)) return fail(1, error);
  if (sequence && !o.quiet) {
    std::printf("quilmorph: %lld frames, %zu points, binding %.3f s, frames %.3f s\n",
                static_cast<long long>(lastFrame) - firstFrame + 1,
                baseCount, bindingSeconds, totalSeconds - bindingSeconds);
  }
  return 0;
}
