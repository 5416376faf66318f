// quilmorph bind: a binding file for BASE on PRE, made by the face binder or by the node's own first build.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <quilhost/session.h>

#include "binding/bindingFile.h"
#include "binding/bindingKey.h"
#include "binding/bindingReport.h"
#include "binding/faceBindInput.h"
#include "common/writeFileAtomic.h"
#include "tools/io/objReader.h"
#include "tools/quilmorph/bindingOutputs.h"
#include "tools/quilmorph/checkUvs.h"
#include "tools/quilmorph/commandBinding.h"
#include "tools/quilmorph/runOptions.h"
#include "tools/quilmorph/hostCommand.h"
#include "tools/quilmorph/hostLines.h"
#include "tools/quilmorph/nodeBinding.h"
#include "tools/quilmorph/takeMesh.h"
#include "tools/quilmorph/runPaths.h"
#include "tools/quilmorph/selfPath.h"
#include "tools/quilmorph/stagedOutputs.h"
#include "tools/quilmorph/subcommandRuns.h"

namespace {

// Returns the code it is given, so that a caller can report and leave in one statement. Here 2
// stands for input that cannot be used and 1 for a failure of the host, the evaluation or an
// output.
int fail(int code, const std::string& message) {
  std::fprintf(stderr, "quilmorph: error: %s\n", message.c_str());
  return code;
}

// The node's first build with PRE as its own target; the node's stored attributes are the binding.
int bindByNode(const BindOptions& o, quil::io::ObjMesh& base, quil::io::ObjMesh& pre, quil::io::StoredBinding& binding,
               std::vector<bool>& fellBack, StagedOutputs& outputs) {
  const auto baseCount = static_cast<uint32_t>(base.vertexCount());
  const auto preCount = static_cast<uint32_t>(pre.vertexCount());
  quilhost::Session session;
  HostLines lines(session, o, baseCount);
  auto failWithLog = [&](int code, const std::string& message) {
    lines.writeLogNow();
    return fail(code, message);
  };

  std::string error;
  if (!session.loadModule(modulePath(o.plugin, o.search, o.api), error)) return fail(1, error);
  MObject node = session.createNode("quilMorph", error);
  if (node.isNull()) return fail(1, error);
  quil::Mesh preDesc = takeMesh(pre);
  quil::Mesh inDesc = preDesc;
  if (!session.connectMesh(node, "preMesh", std::move(preDesc), error)) return fail(2, o.pre + ": " + error);
  if (!session.setInputGeometry(node, 0, takeMesh(base), error)) return fail(2, o.base + ": " + error);
  if (!session.connectMesh(node, "inMesh", std::move(inDesc), error)) return fail(2, o.pre + ": " + error);
  const MStatus status = session.evaluate(node, 0);
  if (!status) {
    return failWithLog(1, "deform failed (" + std::string(status.errorString().asChar()) + ")" +
                              (lines.lastInfo().empty() ? std::string() : ": " + lines.lastInfo()));
  }
  binding = readStoredBinding(session, node, baseCount, preCount);
  fellBack = lines.fellBack();
  if (!o.hostLog.empty() && !outputs.stage(o.hostLog, lines.logText(), error)) return fail(1, error);
  return 0;
}

// BASE bound to PRE by faces or surface through the tools module's command, in a host session of its own:
// the command writes the binding and the report files under the names staged for them.
int bindThroughHost(const BindOptions& o, quil::io::ObjMesh& base, quil::io::ObjMesh& pre,
                    quil::io::BindingMethod method, StagedOutputs& outputs) {
  const size_t baseCount = base.vertexCount();
  quilhost::Session session;
  HostLines lines(session, o, 0);
  std::string error;
  if (!session.loadModule(modulePath(o.plugin, o.search, o.api), error)) return fail(1, error);
  MObject node = session.createNode("quilMorph", error);
  if (node.isNull()) return fail(1, error);
  quil::Mesh preDesc = takeMesh(pre);
  quil::Mesh inDesc = preDesc;
  if (!connectPreShape(session, node, std::move(preDesc), error)) return fail(2, o.pre + ": " + error);
  if (!session.setInputGeometry(node, 0, takeMesh(base), error)) return fail(2, o.base + ": " + error);
  if (!session.connectMesh(node, "inMesh", std::move(inDesc), error)) return fail(2, o.pre + ": " + error);
  if (!connectOutputShape(session, node, error) || !loadToolsModule(session, o.api, error)) return fail(1, error);
  std::string summary;
  lines.echo(false);
  const bool ran = bindThroughCommand(session, node, o, method, true, outputs, summary, error);
  lines.echo(true);
  if (!ran) {
    lines.writeLogNow();
    return fail(1, error);
  }
  printBindingSummary(o, false, summary, baseCount);
  if (!o.hostLog.empty() && !outputs.stage(o.hostLog, lines.logText(), error)) return fail(1, error);
  return 0;
}

// Faces or surface: the tools module's command binds in UV space, and refuses a PRE without UVs.
int bindOutsideNode(const BindOptions& o, quil::io::ObjMesh& base, quil::io::ObjMesh& pre,
                    quil::io::BindingMethod method, StagedOutputs& outputs) {
  if (pre.u.empty())
    return fail(2, o.pre + ": no UVs (vt); --method " + std::string(bindingMethodName(method)) + " binds in UV space");
  return bindThroughHost(o, base, pre, method, outputs);
}

// The node's own search, and the binding file and report staged from what it stored.
int bindInNode(const BindOptions& o, quil::io::ObjMesh& base, quil::io::ObjMesh& pre, StagedOutputs& outputs) {
  std::string error;
  // PRE serves as the node's search target.
  const uint64_t key = meshKey(base, pre);
  ReportMesh baseReport, preReport;
  {
    // The host takes the meshes' lists: keep what the report reads.
    const ReportParts parts = reportPartsFor(!o.report.empty(), !o.reportImage.empty());
    if (parts != ReportParts::Positions) baseReport = reportMeshOf(base, parts);
    preReport = reportMeshOf(pre, parts);
  }
  // The node's search works in UV space: both meshes need a UV on every vertex.
  if (!checkUvs(pre, o.pre, error)) return fail(2, error);
  if (!checkUvs(base, o.base, error)) return fail(2, error);
  quil::io::StoredBinding binding;
  std::vector<bool> fellBack;
  if (const int code = bindByNode(o, base, pre, binding, fellBack, outputs); code != 0) return code;
  binding.meshKey = key;
  const BindingReport report = nodeBindingReport(binding, fellBack, baseReport, preReport);
  if (!outputs.stage(o.binding, quil::io::encodeBinding(binding), error)) return fail(1, error);
  if (!emitBindingReport(o, false, report, baseReport, preReport, outputs, error)) return fail(1, error);
  return 0;
}

}  // namespace

int runBind(const BindOptions& o) {
  std::string error;
  if (!checkBindPaths(o, error)) return fail(2, error);
  quil::io::ObjMesh base, pre;
  // Nothing is written back: neither text is kept.
  if (!quil::io::readObj(o.base, base, error, {.keepText = false, .layout = false}, o.maxInputSize))
    return fail(2, error);
  if (!quil::io::readObj(o.pre, pre, error, {.keepText = false, .layout = false}, o.maxInputSize))
    return fail(2, error);
  const quil::io::BindingMethod method = o.method.value_or(quil::io::BindingMethod::Surface);
  // Every output is held back until the binding is made.
  StagedOutputs outputs;
  sayWhenWaiting(o, outputs);
  const int bound = method == quil::io::BindingMethod::Node ? bindInNode(o, base, pre, outputs)
                                                            : bindOutsideNode(o, base, pre, method, outputs);
  if (bound != 0) return bound;
  if (!outputs.commit(error)) return fail(1, error);
  return 0;
}
