/*
 * Carries one call from its parsed flags to a result or an error message. run settles the action
 * and the node, and reads the node's two meshes for everything but a query. Bind, import and
 * binding by node all end in swapIn, which changes the stored arrays and then commits the call's
 * files; query and export leave the node alone. Undo and redo work on the swap kept in the command
 * object, and undoable_ is set only after both the swap and the files have succeeded.
 */
#include "plugin/tools/bindCommand.h"

#include <exception>
#include <new>

#include <maya/MIntArray.h>
#include <maya/MSelectionList.h>
#include <maya/MString.h>

#include "binding/bindingKey.h"
#include "binding/bindingReport.h"
#include "binding/faceBindInput.h"
#include "binding/readFile.h"
#include "plugin/tools/commandFiles.h"
#include "plugin/tools/hostMeshKey.h"
#include "plugin/tools/nodeMeshes.h"
#include "plugin/tools/storedArrayPlugs.h"

namespace {

constexpr int kReportImageSize = 1024;

// What the six arrays tell: points, bound, unbound, bound to one vertex.
struct ArraySummary {
  int points = 0, bound = 0, unbound = 0, oneVertex = 0;
};

ArraySummary summaryOf(const std::vector<quil::Correspondence>& points) {
  ArraySummary s;
  s.points = static_cast<int>(points.size());
  for (const auto& p : points) {
    if (!p.bound()) continue;
    ++s.bound;
    // The comparison is exact, so a tiny weight left on either corner keeps the point out of this
    // count. These points are a part of the bound ones, not a group beside them.
    if (p.wb == 0.0f && p.wc == 0.0f) ++s.oneVertex;
  }
  s.unbound = s.points - s.bound;
  return s;
}

std::string summaryLine(const std::string& node, const ArraySummary& s) {
  return "quilMorphBind: " + node + ": " + std::to_string(s.points) + " points, " + std::to_string(s.bound) +
         " bound, " + std::to_string(s.unbound) + " unbound, " + std::to_string(s.oneVertex) + " bound to one vertex";
}

// The node's stored binding as its plugs hold it, for meshes of these vertex counts.
std::vector<quil::Correspondence> storedPoints(const MObject& node, uint32_t baseCount, uint32_t targetCount) {
  quil::io::StoredPointsBuilder builder(baseCount, targetCount);
  quil::io::StoredArray array;
  for (size_t k = 0; k < quil::io::kStoredArrayNames.size(); ++k) {
    // The same k picks the plug to read and tells the builder which array it is given, so both
    // must follow the order of kStoredArrayNames.
    readStoredArray(node, k, array);
    builder.add(k, array);
  }
  return builder.finish();
}

// The number of points the arrays speak of: one past the largest index any of them holds.
uint32_t storedPointCount(const MObject& node) {
  uint32_t count = 0;
  quil::io::StoredArray array;
  for (size_t k = 0; k < quil::io::kStoredArrayNames.size(); ++k) {
    readStoredArray(node, k, array);
    // Taking the last index as the largest relies on the indices being in ascending order. Arrays
    // ending at 7 and 9 give 10 points; if all are empty the count stays 0.
    if (!array.logical.empty()) count = std::max(count, array.logical.back() + 1);
  }
  return count;
}

// The key a file's binding must carry for the node's meshes (mesh data as its plugs give it).
uint64_t expectedKey(const quil::io::StoredBinding& binding, const MObject& node, const MObject& baseData,
                     const MObject& preData) {
  if (binding.version >= quil::io::kHostKeyVersion) return hostMeshKey(binding.method, baseData, preData);
  // Older keys hash whole lists: the meshes are copied.
  quil::Mesh base, pre, target;
  meshOf(baseData, base);
  meshOf(preData, pre);
  // The node searches inMesh: an older node binding's key covers it. Fed as preMesh is, it is PRE.
  const bool hasTarget = !sameSource(node, "inMesh", "preMesh") && connectedMesh(node, "inMesh", target);
  return expectedBindingKey(binding, base, pre, hasTarget ? target : pre);
}

}  // namespace

MStatus quilMorphBindCommand::fail(const std::string& message) {
  displayError(MString(("quilMorphBind: " + message).c_str()));
  return MStatus::kFailure;
}

void quilMorphBindCommand::tell(const std::string& line) {
  displayInfo(MString(line.c_str()));
  setResult(MString(line.c_str()));
}

MStatus quilMorphBindCommand::doIt(const MArgList& argList) {
  // Nothing may escape into the host: a mesh too large to bind fails the command, not the session.
  try {
    return run(argList);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to come first to give this
    // message.
    return fail("not enough memory to bind these meshes");
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

MStatus quilMorphBindCommand::run(const MArgList& argList) {
  MStatus s;
  MArgDatabase db(syntax(), argList, &s);
  if (!s) return s;
  BindArguments args;
  std::string error;
  if (!bindArgumentsOf(givenFlagsOf(db), args, error)) return fail(error);
  MSelectionList objects;
  db.getObjects(objects);
  MObject node;
  if (!findQuilMorphNode(objects, node, error)) return fail(error);
  // A query leaves before readMeshes, which would fail a node that has no preMesh or input
  // geometry; the stored arrays can be told without them.
  if (args.action == BindArguments::Action::Query) return query(node);
  NodeMeshes meshes;
  // The message has already been shown by fail, so the status is just handed on.
  if (MStatus read = readMeshes(node, meshes); !read) return read;
  switch (args.action) {
    case BindArguments::Action::Import: return importBinding(args, meshes);
    case BindArguments::Action::Export: return exportBinding(args, meshes);
    // Query has returned above, so the default case is Bind. The node method goes its own way
    // because nothing is searched here for it.
    default: return args.method == quil::io::BindingMethod::Node ? rebindByNode(meshes) : bind(args, meshes);
  }
}

MStatus quilMorphBindCommand::readMeshes(const MObject& node, NodeMeshes& meshes) {
  meshes.node = node;
  meshes.pre = connectedMeshData(node, "preMesh");
  if (meshes.pre.isNull()) return fail(nodeName(node) + " has no preMesh connected");
  // This also sets meshes.k, the input index that the membership lookup and the swap use later; it
  // has to belong to the mesh read here.
  meshes.base = firstInputMeshData(node, meshes.k);
  if (meshes.base.isNull()) return fail(nodeName(node) + " has no input geometry");
  return MStatus::kSuccess;
}

MStatus quilMorphBindCommand::query(const MObject& node) {
  unsigned int k = 0;
  const MObject pre = connectedMeshData(node, "preMesh"), base = firstInputMeshData(node, k);
  // Without its meshes the arrays still tell their points; any index then counts as a vertex.
  const uint32_t targetCount = pre.isNull() ? std::numeric_limits<uint32_t>::max() : vertexCountOf(pre);
  const uint32_t baseCount = base.isNull() ? storedPointCount(node) : vertexCountOf(base);
  const ArraySummary s = summaryOf(storedPoints(node, baseCount, targetCount));
  MIntArray result;
  // The order is the command's result as scripts see it. Five points of which four are bound, one
  // of those to a single vertex, give 5, 4, 1, 1.
  for (int n : {s.points, s.bound, s.unbound, s.oneVertex}) result.append(n);
  displayInfo(MString(summaryLine(nodeName(node), s).c_str()));
  setResult(result);
  return MStatus::kSuccess;
}

MStatus quilMorphBindCommand::exportBinding(const BindArguments& args, const NodeMeshes& m) {
  quil::io::StoredBinding binding;
  binding.version = quil::io::kHostKeyVersion;
  // The arrays are exported as a node binding, whichever method filled them. For that method
  // hostMeshKey leaves out the positions of both meshes, so the key covers vertex counts, faces
  // and corner UVs, and moving vertices does not change it.
  binding.method = quil::io::BindingMethod::Node;
  binding.targetCount = vertexCountOf(m.pre);
  binding.points = storedPoints(m.node, vertexCountOf(m.base), binding.targetCount);
  binding.meshKey = hostMeshKey(binding.method, m.base, m.pre);
  CommandFiles files;
  std::string error;
  if (!files.stage(args.binding, quil::io::encodeBinding(binding), error) || !files.commit(error)) return fail(error);
  const std::string line = summaryLine(nodeName(m.node), summaryOf(binding.points));
  tell(line);
  return MStatus::kSuccess;
}

MStatus quilMorphBindCommand::importBinding(const BindArguments& args, const NodeMeshes& m) {
  std::string bytes, error;
  quil::io::StoredBinding binding;
  if (!quil::io::readFile(args.binding, bytes, error)) return fail(error);
  if (!quil::io::decodeBinding(bytes, binding, error)) return fail(args.binding + ": " + error);
  // The counts are compared before the key because this is cheap, while the key of an older file
  // needs whole copies of the meshes.
  if (!quil::io::checkBindingFits(binding, vertexCountOf(m.base), vertexCountOf(m.pre), error)) {
    return fail(args.binding + ": " + error);
  }
  // A key of 0 skips this comparison, and the file then has to pass the count check alone.
  if (binding.meshKey != 0 && binding.meshKey != expectedKey(binding, m.node, m.base, m.pre)) {
    const std::string name = nodeName(m.node);
    return fail(
        otherMeshesError(args.binding, binding, name + "'s input geometry", name + ".preMesh", name + ".inMesh"));
  }
  // With nothing staged, commit succeeds at once and swapIn comes down to the change of the node.
  CommandFiles none;
  if (MStatus s = swapIn(m, &binding, none); !s) return s;
  const std::string line = summaryLine(nodeName(m.node), summaryOf(binding.points));
  tell(line);
  return MStatus::kSuccess;
}

MStatus quilMorphBindCommand::rebindByNode(const NodeMeshes& m) {
  CommandFiles none;
  // The null binding makes swapIn prepare the swap without any points, in contrast to an import or
  // a bind.
  if (MStatus s = swapIn(m, nullptr, none); !s) return s;
  const std::string line =
      "quilMorphBind: " + nodeName(m.node) + ": binding by node: the node searches at its next evaluation";
  tell(line);
  return MStatus::kSuccess;
}

MStatus quilMorphBindCommand::bind(const BindArguments& args, const NodeMeshes& m) {
  quil::Mesh base, pre;
  meshOf(m.pre, pre);
  // Tested before BASE is copied, so a mesh without UVs fails without the cost of the second copy.
  if (pre.u.empty()) {
    return fail(nodeName(m.node) + ".preMesh has no UVs; -method " + bindingMethodName(args.method) +
                " binds in UV space");
  }
  meshOf(m.base, base);
  // The key has to be taken while both copies are whole: freeFaces may empty their face and UV
  // lists during the binding below.
  const uint64_t key = hostBindingKey(args.method, base, pre);
  // Only the report's picture reads the faces and PRE's UVs after the binder has: without it they go as
  // soon as it has.
  const auto freeFaces = [&base, &pre, keep = !args.reportImage.empty()] {
    if (keep) return;
    for (quil::Mesh* mesh : {&base, &pre}) {
      // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
      // Positions stay.
      for (std::vector<int32_t>* list : {&mesh->faceCounts, &mesh->faceVertices, &mesh->faceUvs})
        std::vector<int32_t>().swap(*list);
    }
    std::vector<float>().swap(pre.u), std::vector<float>().swap(pre.v);
  };
  const std::optional<std::vector<int32_t>> members = inputMembers(m.node, m.k);
  std::vector<quil::bind::PointBinding> points;
  quil::bind::SurfaceCheck check;
  quil::io::StoredBinding binding;
  // An absent list means every vertex and an empty one means none. The call below passes an absent
  // list as an empty one, so a truly empty membership must be caught here or the whole mesh would
  // be bound.
  if (members && members->empty()) {
    // No vertex is a member: every point stays where it is.
    points.assign(base.vertexCount(), quil::bind::PointBinding{});
    binding.points.resize(base.vertexCount());
    binding.targetCount = static_cast<uint32_t>(pre.vertexCount());
    binding.method = args.method;
    binding.maxDistance = args.maxDistance;
  } else {
    binding = bindOutsideNode(base, pre, args.method, args.maxDistance, points, check,
                              members.value_or(std::vector<int32_t>()), freeFaces);
  }
  binding.version = quil::io::kHostKeyVersion;
  binding.meshKey = key;
  const BindingReport report = faceBindingReport(points, args.method, check);
  // The report is built by now, so the points are released before the files are encoded.
  std::vector<quil::bind::PointBinding>().swap(points);

  CommandFiles files;
  std::string error;
  // Each file is staged before the node is touched. If one cannot be written, the call ends with
  // the node unchanged and nothing renamed.
  if (!args.report.empty() && !files.stage(args.report, reportCsv(report), error)) return fail(error);
  if (!args.reportImage.empty()) {
    // Both picture meshes must be taken before base and pre are emptied below.
    const ReportMesh baseImage = reportMeshOf(base, ReportParts::Image),
                     preImage = reportMeshOf(pre, ReportParts::Image);
    if (!files.stage(args.reportImage, reportImagePng(report, baseImage, preImage, kReportImageSize), error))
      return fail(error);
  }
  // The copies are done with: the swap's arrays and the node's next evaluation need the room.
  base = quil::Mesh(), pre = quil::Mesh();
  if (!args.binding.empty() && !files.stage(args.binding, quil::io::encodeBinding(binding), error)) return fail(error);
  if (MStatus s = swapIn(m, &binding, files); !s) return s;
  const std::string line = reportSummary(report);
  tell(line);
  return MStatus::kSuccess;
}

MStatus quilMorphBindCommand::swapIn(const NodeMeshes& m, const quil::io::StoredBinding* binding, CommandFiles& files) {
  swap_.prepare(m.node, m.k, binding ? &binding->points : nullptr);
  // A failed apply may have written part of the arrays, so it is taken back as well.
  if (MStatus s = swap_.apply(); !s) {
    swap_.takeBack();
    return fail(nodeName(m.node) + ": the stored binding could not be written (" + s.errorString().asChar() + ")");
  }
  std::string error;
  // The files come after the node because takeBack can still restore the node when a rename fails.
  if (!files.commit(error)) {
    swap_.takeBack();
    return fail(error);
  }
  // The host asks isUndoable after doIt and keeps the command for undo only when it is true.
  // Queries, exports and failed calls leave it false.
  undoable_ = true;
  return MStatus::kSuccess;
}

// Redo writes the node's arrays again but no files: those were committed by the first run.
MStatus quilMorphBindCommand::redoIt() { return swap_.apply(); }
MStatus quilMorphBindCommand::undoIt() { return swap_.takeBack(); }
bool quilMorphBindCommand::isUndoable() const { return undoable_; }
