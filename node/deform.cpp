// One evaluation of the quilMorph deformer.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <maya/MFloatArray.h>
#include <maya/MFnMesh.h>
#include <maya/MGlobal.h>
#include <maya/MStringArray.h>

#include "node/blendPoint.h"
#include "node/diagnostics.h"
#include "node/progress.h"
#include "node/progressStepRule.h"
#include "common/nodeMessages.h"
#include "node/quilMorphDeformer.h"
#include "search/correspondenceSearch.h"
#include "node/vertexUvIndex.h"
#include "node/visitedBound.h"

namespace {

// Copies a host list into a plain one for the search.
template <class HostList, class T>
void toPlain(const HostList& list, std::vector<T>& out) {
  out.resize(list.length());
  for (unsigned int i = 0; i < list.length(); ++i) out[i] = list[i];
}

// Ends a display the first build began and reports why the evaluation stops.
MStatus refuse(ProgressDisplay* progress, const std::string& reason) {
  if (progress) progress->progressEnd();
  MGlobal::displayInfo(MString("quilMorph: ") + reason.c_str() + ", no point was moved");
  return MStatus::kFailure;
}

// The first UV set of a mesh as plain lists, with its vertexUvIndex; a reason when it cannot serve the search.
bool readUvTables(const MObject& mesh, const char* what, MStringArray& uvSetNames, std::vector<float>& u,
                  std::vector<float>& v, std::vector<int32_t>& vertexUvIndex, std::string& reason) {
  MFnMesh fn(mesh);
  fn.getUVSetNames(uvSetNames);
  if (uvSetNames.length() == 0) {
    reason = std::string(what) + " has no UV set";
    return false;
  }
  MFloatArray hostU, hostV;
  fn.getUVs(hostU, hostV, &uvSetNames[0]);
  MIntArray table;
  int missing = buildVertexUvIndex(mesh, uvSetNames[0], table);
  if (missing >= 0) {
    reason = std::string(what) + " vertex " + std::to_string(missing) + " has no UV in set " + uvSetNames[0].asChar();
    return false;
  }
  toPlain(hostU, u);
  toPlain(hostV, v);
  toPlain(table, vertexUvIndex);
  const size_t uvCount = u.size() < v.size() ? u.size() : v.size();
  for (size_t k = 0; k < vertexUvIndex.size(); ++k) {
    if (vertexUvIndex[k] < 0 || static_cast<size_t>(vertexUvIndex[k]) >= uvCount) {
      reason = std::string(what) + " vertex " + std::to_string(k) + " names no UV of set " + uvSetNames[0].asChar();
      return false;
    }
  }
  return true;
}

std::unique_ptr<quil::CorrespondenceSearch> makeSearch() {
#ifdef QUIL_REFERENCE_SEARCH
  return quil::makeReferenceSearch();
#else
  return quil::makeFastSearch();
#endif
}

BlendVector vectorOf(const MPoint& p) { return {p.x, p.y, p.z}; }

bool indexIn(int index, unsigned int length) { return index >= 0 && static_cast<unsigned int>(index) < length; }

// A mesh's first UV set as the search reads it.
struct UvTables {
  std::vector<float> u, v;
  std::vector<int32_t> vertexUvIndex;
};

// The target's inMesh vertex count must be positive and its UVs whole before a first build searches.
std::optional<MStatus> readTargetUvs(const MObject& inMeshObject, unsigned int inCount, MStringArray& uvSetNames,
                                     UvTables& target, ProgressDisplay* shown) {
  if (inCount == 0) return refuse(shown, "inMesh has no vertex");
  std::string reason;
  if (!readUvTables(inMeshObject, "inMesh", uvSetNames, target.u, target.v, target.vertexUvIndex, reason)) {
    return refuse(shown, reason);
  }
  return std::nullopt;
}

// The deformed mesh, input[multiIndex].inputGeom; status keeps the last host call's status, which the
// evaluation returns.
std::optional<MStatus> readDeformedMesh(MDataBlock& block, unsigned int multiIndex, ProgressDisplay& progress,
                                        ProgressDisplay* shown, MStatus& status, MObject& deformedMesh) {
  MArrayDataHandle inputHandle = block.outputArrayValue(MPxDeformerNode::input, &status);
  if (!status) {
    reportApiError(status, kInputArrayCheckLine);
    progress.progressEnd();  // a display left running would never close
    return status;
  }
  status = inputHandle.jumpToElement(multiIndex);
  if (!status) {
    reportApiError(status, kInputElementCheckLine);
    progress.progressEnd();
    return status;
  }
  deformedMesh = inputHandle.outputValue().child(MPxDeformerNode::inputGeom).asMesh();
  if (deformedMesh.isNull()) return refuse(shown, "input " + std::to_string(multiIndex) + " holds no mesh");
  return std::nullopt;
}

// The deformed mesh's UV tables; a geometry without points searches nothing and needs none.
std::optional<MStatus> readDeformedUvs(const MObject& deformedMesh, MItGeometry& iter, MStringArray& uvSetNames,
                                       UvTables& deformed, ProgressDisplay* shown) {
  std::string reason;
  if (iter.count() > 0 && !readUvTables(deformedMesh, "the deformed mesh", uvSetNames, deformed.u, deformed.v,
                                        deformed.vertexUvIndex, reason)) {
    return refuse(shown, reason);
  }
  if (deformed.vertexUvIndex.size() < visitedBound(iter)) {
    return refuse(shown, "the deformed mesh has fewer vertices than the geometry has points");
  }
  return std::nullopt;
}

}  // namespace

// What a first build searches with, for the whole evaluation.
struct quilMorphDeformer::FirstBuild {
  UvTables deformed;
  std::unique_ptr<quil::CorrespondenceSearch> search;
  quil::SearchScratch scratch;
  std::string searchMessage;
  uint32_t failureCount = 0;
  quil::InfoSink showInfo = [](const std::string& line) { MGlobal::displayInfo(MString(line.c_str())); };
};

struct quilMorphDeformer::StoredHandles {
  MArrayDataHandle pointsA, pointsB, pointsC, weightsA, weightsB, weightsC;
};

MStatus quilMorphDeformer::deform(MDataBlock& block, MItGeometry& iter, const MMatrix&, unsigned int multiIndex) {
  // An envelope of 0 leaves everything as it is.
  const float envelopeValue = block.inputValue(MPxDeformerNode::envelope).asFloat();
  if (envelopeValue == 0.0f) return MStatus::kSuccess;

  const BlendModes modes{block.inputValue(absolute).asBool(), block.inputValue(sameTopo).asBool(), envelopeValue};
  // Braced initialisation asks the host for the handles in the order written.
  StoredHandles stored{block.inputArrayValue(pointsA),  block.inputArrayValue(pointsB),
                       block.inputArrayValue(pointsC),  block.inputArrayValue(weightsA),
                       block.inputArrayValue(weightsB), block.inputArrayValue(weightsC)};
  inMeshObject = block.inputValue(inMesh).asMesh();
  MFnMesh inMeshFn(inMeshObject);
  preMeshObject = block.inputValue(preMesh).asMesh();
  MFnMesh preMeshFn(preMeshObject);
  MString messageText;

  // Lists emptied by a disconnection or a scene load come back from the stored attributes.
  MStatus status;
  const MObject self = thisMObject();
  loadStoredCorrespondences(self, iter, status);

  // Both meshes must be connected; the status looked at is that of the inMesh query.
  if (!meshesConnected(self, status)) {
    clearCorrespondences();
    return MStatus::kFailure;
  }
  if (inMeshObject.isNull() || preMeshObject.isNull()) {
    return refuse(nullptr, inMeshObject.isNull() ? "inMesh holds no mesh" : "preMesh holds no mesh");
  }

  // A first build searches every point; lists left over from a partial load
  // would put every point behind another point's data, so start them empty.
  const bool firstBuild = cachedPointsA.length() == 0;
  if (firstBuild) clearCorrespondences();  // prePoints is read again below
  preMeshFn.getPoints(prePoints, MSpace::kObject);
  inMeshFn.getPoints(inPoints, MSpace::kObject);

  // Progress, shown only while a first build searches.
  ProgressDisplay progress;
  ProgressDisplay* shown = nullptr;
  if (firstBuild) {
    progress.progressBegin();
    shown = &progress;
  }
  MStringArray uvSetNames;
  UvTables target;
  if (firstBuild) {
    if (auto stop = readTargetUvs(inMeshObject, inPoints.length(), uvSetNames, target, shown)) return *stop;
  }
  MObject deformedMesh;
  if (auto stop = readDeformedMesh(block, multiIndex, progress, shown, status, deformedMesh)) return *stop;

  std::unique_ptr<FirstBuild> build;
  if (firstBuild) {
    build = std::make_unique<FirstBuild>();
    if (auto stop = readDeformedUvs(deformedMesh, iter, uvSetNames, build->deformed, shown)) return *stop;
    build->search = makeSearch();
    build->search->prepare(target.u, target.v, target.vertexUvIndex);
  }
  iter.reset();
  const unsigned int keptPoints =
      movePoints(block, iter, multiIndex, modes, build.get(), stored, progress, messageText);
  if (keptPoints > 0) {
    MString kept(quil::messages::kNodeLine.data());
    kept += keptPoints;
    kept += quil::messages::kKeptPositions.data();
    kept += quil::messages::kKeptReason.data();
    MGlobal::displayInfo(kept);
  }
  if (firstBuild) progress.progressEnd();
  return status;
}

bool quilMorphDeformer::meshesConnected(const MObject& self, MStatus& status) const {
  MPlug preMeshPlug(self, preMesh);
  const bool preConnected = preMeshPlug.isConnected(&status);
  MPlug inMeshPlug(self, inMesh);
  const bool inConnected = inMeshPlug.isConnected(&status);
  return preConnected && inConnected && status;
}

unsigned int quilMorphDeformer::cachedListLength() const {
  return std::min({cachedPointsA.length(), cachedPointsB.length(), cachedPointsC.length(), cachedWeightsA.length(),
                   cachedWeightsB.length(), cachedWeightsC.length()});
}

unsigned int quilMorphDeformer::movePoints(MDataBlock& block, MItGeometry& iter, unsigned int multiIndex,
                                           const BlendModes& modes, FirstBuild* build, StoredHandles& stored,
                                           ProgressDisplay& progress, MString& messageText) {
  // What the blend may read. The lists grow during a first build; their
  // lengths and the target's vertex count are otherwise fixed for the call.
  unsigned int listLength = cachedListLength();
  const unsigned int inCount = inPoints.length();
  const unsigned int preCount = prePoints.length();
  // A vertex beyond either mesh is no vertex of this binding, whichever mode reads it.
  const unsigned int vertexLimit = std::min(inCount, preCount);

  // The geometry's point count does not change while its points are visited.
  const int pointCount = iter.count();
  int stepCounter = 1;
  unsigned int keptPoints = 0;
  for (; !iter.isDone(); iter.next()) {
    const int geometryIndex = iter.index();
    if (progressStepDue(geometryIndex, pointCount, stepCounter)) {
      if (build) progress.progressStep(stepCounter);
      ++stepCounter;
    }
    currentPoint = iter.position(MSpace::kObject);
    currentIndex = geometryIndex;
    if (build) bindCurrentPoint(*build, stored, messageText);
    currentWeight = weightValue(block, multiIndex, static_cast<unsigned int>(currentIndex));

    // A point without data of its own keeps its position.
    if (build && !modes.sameTopo) listLength = cachedListLength();
    BlendSource source;
    if (!blendSourceOf(static_cast<unsigned int>(currentIndex), modes, vertexLimit, listLength, source)) {
      ++keptPoints;
      continue;
    }
    const BlendVector moved = blendPoint(modes.sameTopo, modes.absolute, modes.envelope, currentWeight,
                                         {currentPoint.x, currentPoint.y, currentPoint.z}, source);
    currentPoint.x = moved.x;
    currentPoint.y = moved.y;
    currentPoint.z = moved.z;
    iter.setPosition(currentPoint, MSpace::kObject);
  }
  return keptPoints;
}

void quilMorphDeformer::bindCurrentPoint(FirstBuild& build, StoredHandles& stored, MString& messageText) {
  const int32_t d = build.deformed.vertexUvIndex[static_cast<size_t>(currentIndex)];
  const quil::SearchResult found = build.search->find(
      build.deformed.u[static_cast<size_t>(d)], build.deformed.v[static_cast<size_t>(d)], currentIndex, build.scratch,
      build.searchMessage, build.failureCount, build.showInfo, currentIndex == kTracedVertex);
  placeCorrespondence(static_cast<unsigned int>(currentIndex), found.correspondence);
  storeCorrespondence(found.correspondence, currentIndex, stored.pointsA, stored.pointsB, stored.pointsC,
                      stored.weightsA, stored.weightsB, stored.weightsC);
  if (currentIndex == kTracedVertex) {
    uvDistances.clear();
    for (double distance : build.scratch.uvDistances) uvDistances.append(distance);
    traceFixedVertex(messageText, static_cast<unsigned int>(build.scratch.minDistances.size()), uvDistances,
                     currentIndex, cachedWeightsA, cachedWeightsB, cachedWeightsC, cachedPointsA, cachedPointsB,
                     cachedPointsC);
  }
}

bool quilMorphDeformer::blendSourceOf(unsigned int i, const BlendModes& modes, unsigned int vertexLimit,
                                      unsigned int listLength, BlendSource& source) const {
  if (modes.sameTopo) {
    if (i >= vertexLimit) return false;
    source.inA = vectorOf(inPoints[i]);
    if (!modes.absolute) source.preA = vectorOf(prePoints[i]);
    return true;
  }
  if (i >= listLength) return false;
  const int a = cachedPointsA[i], b = cachedPointsB[i], c = cachedPointsC[i];
  source.alpha = cachedWeightsA[i];
  source.beta = cachedWeightsB[i];
  source.gamma = cachedWeightsC[i];
  // A weight missing from the stored attributes was loaded as NaN, a missing index as -1.
  if (!indexIn(a, vertexLimit) || !indexIn(b, vertexLimit) || !indexIn(c, vertexLimit) || std::isnan(source.alpha) ||
      std::isnan(source.beta) || std::isnan(source.gamma)) {
    return false;
  }
  const auto ua = static_cast<unsigned int>(a), ub = static_cast<unsigned int>(b), uc = static_cast<unsigned int>(c);
  source.inA = vectorOf(inPoints[ua]);
  source.inB = vectorOf(inPoints[ub]);
  source.inC = vectorOf(inPoints[uc]);
  if (!modes.absolute) {
    source.preA = vectorOf(prePoints[ua]);
    source.preB = vectorOf(prePoints[ub]);
    source.preC = vectorOf(prePoints[uc]);
  }
  return true;
}
