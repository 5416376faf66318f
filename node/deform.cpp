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

}  // namespace

MStatus quilMorphDeformer::deform(MDataBlock& block, MItGeometry& iter, const MMatrix&, unsigned int multiIndex) {
  // An envelope of 0 leaves everything as it is.
  const float envelopeValue = block.inputValue(MPxDeformerNode::envelope).asFloat();
  if (envelopeValue == 0.0f) return MStatus::kSuccess;

  // Modes, the stored attributes' handles and both meshes.
  const bool absoluteOn = block.inputValue(absolute).asBool();
  const bool sameTopoOn = block.inputValue(sameTopo).asBool();
  MArrayDataHandle pointsAHandle = block.inputArrayValue(pointsA);
  MArrayDataHandle pointsBHandle = block.inputArrayValue(pointsB);
  MArrayDataHandle pointsCHandle = block.inputArrayValue(pointsC);
  MArrayDataHandle weightsAHandle = block.inputArrayValue(weightsA);
  MArrayDataHandle weightsBHandle = block.inputArrayValue(weightsB);
  MArrayDataHandle weightsCHandle = block.inputArrayValue(weightsC);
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
  MPlug preMeshPlug(self, preMesh);
  const bool preConnected = preMeshPlug.isConnected(&status);
  MPlug inMeshPlug(self, inMesh);
  const bool inConnected = inMeshPlug.isConnected(&status);
  if (!preConnected || !inConnected || !status) {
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

  // Both meshes' points, in object space.
  preMeshFn.getPoints(prePoints, MSpace::kObject);
  inMeshFn.getPoints(inPoints, MSpace::kObject);

  // Progress, shown only while a first build searches.
  ProgressDisplay progress;
  ProgressDisplay* shown = nullptr;
  if (firstBuild) {
    progress.progressBegin();
    shown = &progress;
  }
  int stepCounter = 1;

  // The target's UV tables; only the search reads them.
  MStringArray uvSetNames;
  std::vector<float> inU, inV, deformedU, deformedV;
  std::vector<int32_t> inVertexUvIndex, deformedVertexUvIndex;
  std::string reason;
  if (firstBuild) {
    if (inPoints.length() == 0) return refuse(shown, "inMesh has no vertex");
    if (!readUvTables(inMeshObject, "inMesh", uvSetNames, inU, inV, inVertexUvIndex, reason)) {
      return refuse(shown, reason);
    }
  }

  // The deformed mesh, input[multiIndex].inputGeom.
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
  MObject deformedMesh = inputHandle.outputValue().child(MPxDeformerNode::inputGeom).asMesh();
  if (deformedMesh.isNull()) return refuse(shown, "input " + std::to_string(multiIndex) + " holds no mesh");

  // The deformed mesh's UV tables; a geometry without points searches nothing and needs none.
  if (firstBuild && iter.count() > 0 &&
      !readUvTables(deformedMesh, "the deformed mesh", uvSetNames, deformedU, deformedV, deformedVertexUvIndex,
                    reason)) {
    return refuse(shown, reason);
  }
  if (firstBuild && deformedVertexUvIndex.size() < visitedBound(iter)) {
    return refuse(shown, "the deformed mesh has fewer vertices than the geometry has points");
  }

  // Search state for the whole evaluation.
  uint32_t failureCount = 0;
  quil::SearchScratch scratch;
  std::unique_ptr<quil::CorrespondenceSearch> search;
  if (firstBuild) {
    search = makeSearch();
    search->prepare(inU, inV, inVertexUvIndex);
  }
  std::string searchMessage;
  const quil::InfoSink showInfo = [](const std::string& line) { MGlobal::displayInfo(MString(line.c_str())); };
  unsigned int keptPoints = 0;
  iter.reset();

  // The point loop.
  // What the blend may read. The lists grow during a first build; their
  // lengths and the target's vertex count are otherwise fixed for the call.
  auto cachedListLength = [this]() {
    return std::min({cachedPointsA.length(), cachedPointsB.length(), cachedPointsC.length(), cachedWeightsA.length(),
                     cachedWeightsB.length(), cachedWeightsC.length()});
  };
  unsigned int listLength = cachedListLength();
  const unsigned int inCount = inPoints.length();
  const unsigned int preCount = prePoints.length();
  // A vertex beyond either mesh is no vertex of this binding, whichever mode reads it.
  const unsigned int vertexLimit = std::min(inCount, preCount);

  // The geometry's point count does not change while its points are visited.
  const int pointCount = iter.count();
  for (; !iter.isDone(); iter.next()) {
    const int geometryIndex = iter.index();
    if (progressStepDue(geometryIndex, pointCount, stepCounter)) {
      if (firstBuild) progress.progressStep(stepCounter);
      ++stepCounter;
    }
    currentPoint = iter.position(MSpace::kObject);
    currentIndex = geometryIndex;
    if (firstBuild) {
      const int32_t d = deformedVertexUvIndex[static_cast<size_t>(currentIndex)];
      const quil::SearchResult found =
          search->find(deformedU[static_cast<size_t>(d)], deformedV[static_cast<size_t>(d)], currentIndex, scratch,
                       searchMessage, failureCount, showInfo, currentIndex == kTracedVertex);
      placeCorrespondence(static_cast<unsigned int>(currentIndex), found.correspondence);
      storeCorrespondence(found.correspondence, currentIndex, pointsAHandle, pointsBHandle, pointsCHandle,
                          weightsAHandle, weightsBHandle, weightsCHandle);
      if (currentIndex == kTracedVertex) {
        uvDistances.clear();
        for (double distance : scratch.uvDistances) uvDistances.append(distance);
        traceFixedVertex(messageText, static_cast<unsigned int>(scratch.minDistances.size()), uvDistances, currentIndex,
                         cachedWeightsA, cachedWeightsB, cachedWeightsC, cachedPointsA, cachedPointsB, cachedPointsC);
      }
    }
    currentWeight = weightValue(block, multiIndex, static_cast<unsigned int>(currentIndex));

    // A point without data of its own keeps its position.
    const unsigned int i = static_cast<unsigned int>(currentIndex);
    BlendSource source;
    bool blendable = false;
    if (sameTopoOn) {
      blendable = i < vertexLimit;
      if (blendable) {
        source.inA = vectorOf(inPoints[i]);
        if (!absoluteOn) source.preA = vectorOf(prePoints[i]);
      }
    } else {
      if (firstBuild) listLength = cachedListLength();
      if (i < listLength) {
        const int a = cachedPointsA[i], b = cachedPointsB[i], c = cachedPointsC[i];
        source.alpha = cachedWeightsA[i];
        source.beta = cachedWeightsB[i];
        source.gamma = cachedWeightsC[i];
        // A weight missing from the stored attributes was loaded as NaN, a missing index as -1.
        blendable = indexIn(a, vertexLimit) && indexIn(b, vertexLimit) && indexIn(c, vertexLimit) &&
                    !std::isnan(source.alpha) && !std::isnan(source.beta) && !std::isnan(source.gamma);
        if (blendable) {
          const auto ua = static_cast<unsigned int>(a), ub = static_cast<unsigned int>(b),
                     uc = static_cast<unsigned int>(c);
          source.inA = vectorOf(inPoints[ua]);
          source.inB = vectorOf(inPoints[ub]);
          source.inC = vectorOf(inPoints[uc]);
          if (!absoluteOn) {
            source.preA = vectorOf(prePoints[ua]);
            source.preB = vectorOf(prePoints[ub]);
            source.preC = vectorOf(prePoints[uc]);
          }
        }
      }
    }
    if (!blendable) {
      ++keptPoints;
      continue;
    }
    const BlendVector moved = blendPoint(sameTopoOn, absoluteOn, envelopeValue, currentWeight,
                                         {currentPoint.x, currentPoint.y, currentPoint.z}, source);
    currentPoint.x = moved.x;
    currentPoint.y = moved.y;
    currentPoint.z = moved.z;
    iter.setPosition(currentPoint, MSpace::kObject);
  }

  if (keptPoints > 0) {
    MString kept("quilMorph: ");
    kept += keptPoints;
    kept += " points kept their positions: their correspondence or target vertex is missing";
    MGlobal::displayInfo(kept);
  }

  // 15-16.
  if (firstBuild) progress.progressEnd();
  return status;
}
