/*
 * Finds the node a call means and reads from the host what binding needs: mesh data, vertex counts
 * and the deformer's members. connectedMeshData and firstInputMeshData hand back the host's data
 * object, null when there is no mesh, which is enough for counting vertices. meshOf makes a full
 * copy of such an object, and connectedMesh and firstInputMesh chain the two steps. Callers that
 * need no copy should stay with the data objects, since the lists of a large mesh are costly.
 */
#include "plugin/tools/nodeMeshes.h"

#include <maya/MDagPath.h>
#include <maya/MFloatArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnGeometryFilter.h>
#include <maya/MFnMesh.h>
#include <maya/MFnSet.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

#include <algorithm>

namespace {

std::vector<std::int32_t> toVector(const MIntArray& a) {
  std::vector<std::int32_t> out(a.length());
  for (unsigned int i = 0; i < a.length(); ++i) out[i] = a[i];
  return out;
}

// Each corner's UV index; a face the set does not cover has -1 at every corner.
std::vector<std::int32_t> cornerUvs(const std::vector<std::int32_t>& faceCounts, const MIntArray& uvCounts,
                                    const MIntArray& uvIds) {
  std::size_t corners = 0;
  for (const std::int32_t c : faceCounts) corners += static_cast<std::size_t>(std::max(c, 0));
  std::vector<std::int32_t> out(corners);
  // Every corner with its UV, the usual case: the ids are the list.
  if (uvIds.length() == corners && uvCounts.length() == faceCounts.size()) {
    // Equal totals do not prove equal faces: counts 3, 4 and 4, 3 both make 7 corners, so the
    // faces are compared one by one.
    bool whole = true;
    for (size_t f = 0; f < faceCounts.size() && whole; ++f)
      whole = uvCounts[static_cast<unsigned int>(f)] == faceCounts[f];
    if (whole) {
      for (std::size_t k = 0; k < corners; ++k) out[k] = uvIds[static_cast<unsigned int>(k)];
      return out;
    }
  }
  std::size_t k = 0;
  unsigned int at = 0;
  for (size_t f = 0; f < faceCounts.size(); ++f) {
    // The position in the ids moves on by the UVs a face has, not by its corners. Face counts 4, 3
    // with UV counts 0, 3 and ids 5, 6, 7 give -1 four times, then 5, 6, 7.
    const int have = f < uvCounts.length() ? uvCounts[static_cast<unsigned int>(f)] : 0;
    for (int c = 0; c < faceCounts[f]; ++c) out[k++] = have == faceCounts[f] ? uvIds[at + c] : -1;
    at += static_cast<unsigned int>(have);
  }
  return out;
}

// The elements of a vertex component; none when it stands for every vertex.
std::optional<std::vector<std::int32_t>> componentMembers(const MObject& component) {
  if (component.isNull()) return std::nullopt;
  MFnSingleIndexedComponent fn(component);
  if (fn.isComplete()) return std::nullopt;
  MIntArray elements;
  fn.getElements(elements);
  std::vector<std::int32_t> out = toVector(elements);
  // Callers rely on ascending indices without repeats.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The data when it holds a mesh; null otherwise.
MObject meshDataOr(const MObject& data) {
  MStatus s;
  MFnMesh mesh(data, &s);
  return s ? data : MObject();
}

}  // namespace

bool meshOf(const MObject& meshData, quil::Mesh& out) {
  MStatus s;
  MFnMesh mesh(meshData, &s);
  // On failure out keeps what it held, since it is replaced only after this test.
  if (!s) return false;
  out = quil::Mesh();
  MPointArray points;
  mesh.getPoints(points);
  out.positions.resize(3 * static_cast<size_t>(points.length()));
  for (unsigned int i = 0; i < points.length(); ++i) {
    out.positions[3 * i] = points[i].x, out.positions[3 * i + 1] = points[i].y, out.positions[3 * i + 2] = points[i].z;
  }
  MIntArray counts, vertices;
  mesh.getVertices(counts, vertices);
  out.faceCounts = toVector(counts);
  out.faceVertices = toVector(vertices);
  MStringArray sets;
  mesh.getUVSetNames(sets);
  // As an OBJ file without texture coordinates reads: every corner without one.
  if (sets.length() == 0) {
    out.faceUvs.assign(out.faceVertices.size(), -1);
    return true;
  }
  MFloatArray u, v;
  mesh.getUVs(u, v, &sets[0]);
  // Lists of unequal length are cut to the shorter one, so that every u has its v.
  const unsigned int uvCount = std::min(u.length(), v.length());
  out.u.resize(uvCount);
  out.v.resize(uvCount);
  for (unsigned int i = 0; i < uvCount; ++i) out.u[i] = u[i], out.v[i] = v[i];
  // The face lists' arrays hold the corners' UVs in turn: a million-face mesh's lists are large.
  MIntArray& uvCounts = counts;
  // getAssignedUVs overwrites counts and vertices through these references, so both must already
  // have been copied into out.
  MIntArray& uvIds = vertices;
  mesh.getAssignedUVs(uvCounts, uvIds, &sets[0]);
  out.faceUvs = cornerUvs(out.faceCounts, uvCounts, uvIds);
  return true;
}

bool findQuilMorphNode(const MSelectionList& objects, MObject& node, std::string& error) {
  if (objects.length() != 1 || !objects.getDependNode(0, node)) {
    error = "name one quilMorph node, or select it";
    return false;
  }
  MStatus s;
  MFnDependencyNode fn(node, &s);
  if (!s || fn.typeName() != "quilMorph") {
    error = nodeName(node) + " is not a quilMorph node";
    return false;
  }
  return true;
}

std::string nodeName(const MObject& node) { return MFnDependencyNode(node).name().asChar(); }

MObject connectedMeshData(const MObject& node, const char* attribute) {
  MFnDependencyNode fn(node);
  MPlug plug = fn.findPlug(attribute, true);
  // A value sitting on an unconnected plug is ignored. Reading a connected one makes the host
  // evaluate what feeds it.
  return plug.isConnected() ? meshDataOr(plug.asMObject()) : MObject();
}

bool connectedMesh(const MObject& node, const char* attribute, quil::Mesh& out) {
  const MObject data = connectedMeshData(node, attribute);
  return !data.isNull() && meshOf(data, out);
}

bool sameSource(const MObject& node, const char* attribute, const char* other) {
  MFnDependencyNode fn(node);
  MPlugArray a, b;
  // The flags ask for the plug's source and not its destinations. An unconnected attribute gives
  // an empty list, so two unconnected ones do not count as the same source.
  fn.findPlug(attribute, true).connectedTo(a, true, false);
  fn.findPlug(other, true).connectedTo(b, true, false);
  return a.length() == 1 && b.length() == 1 && a[0] == b[0];
}

MObject firstInputMeshData(const MObject& node, unsigned int& k) {
  MFnDependencyNode fn(node);
  MPlug input = fn.findPlug("input", true);
  MIntArray indices;
  input.getExistingArrayAttributeIndices(indices);
  for (unsigned int i = 0; i < indices.length(); ++i) {
    // These are logical indices and may have gaps: if input[2] is the only element and holds a
    // mesh, k becomes 2. When none holds a mesh, k is left at the last index tried, so test the
    // returned object and not k.
    k = static_cast<unsigned int>(indices[i]);
    // input[K].inputGeometry is the element's first child.
    const MObject data = meshDataOr(input.elementByLogicalIndex(k).child(0).asMObject());
    if (!data.isNull()) return data;
  }
  return MObject();
}

bool firstInputMesh(const MObject& node, unsigned int& k, quil::Mesh& out) {
  const MObject data = firstInputMeshData(node, k);
  return !data.isNull() && meshOf(data, out);
}

uint32_t vertexCountOf(const MObject& meshData) {
  // A negative count would turn into a huge unsigned number, hence the floor of 0.
  return static_cast<uint32_t>(std::max(MFnMesh(meshData).numVertices(), 0));
}

std::optional<std::vector<std::int32_t>> inputMembers(const MObject& node, unsigned int k) {
  MFnGeometryFilter fn(node);
#if MAYA_API_VERSION >= 20220000
  // Component tags may stand in for the set: the component is the membership.
  return componentMembers(fn.getComponentAtIndex(k));
#else
  MStatus s;
  const MObject shape = fn.outputShapeAtIndex(k, &s);
  if (!s) return std::nullopt;
  MSelectionList items;
  MFnSet(fn.deformerSet()).getMembers(items, true);
  // Several items may name one shape; a shape in no item has no member.
  std::vector<std::int32_t> out;
  for (unsigned int i = 0; i < items.length(); ++i) {
    MDagPath path;
    MObject component;
    items.getDagPath(i, path, component);
    // The set may also hold other shapes, whose vertex indices mean nothing for this input.
    if (!(path.node() == shape)) continue;
    const auto members = componentMembers(component);
    // One item that covers the whole shape settles it, whatever the other items list.
    if (!members) return std::nullopt;
    out.insert(out.end(), members->begin(), members->end());
  }
  // Each item's list is sorted, but joined they may overlap or be out of order: 2, 3 followed by
  // 1, 2 has to become 1, 2, 3.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
#endif
}
