/*
 * Reads and edits polygon meshes held by the host. Attaching an object resolves it once to mesh
 * data, and the other methods fetch that data again from object_ through meshOf on each call.
 * Points live in a flat xyz array; faces are stored as vertex counts, a joined corner list and
 * offsets into that list, and each UV set keeps one UV id per corner. Topology may be absent, in
 * which case counts are 0 and the methods that need faces or UVs fail. The MSpace arguments are
 * ignored, so points are in the mesh's stored coordinates.
 */
#include <maya/MFnMesh.h>
#include <maya/MFloatArray.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MDagPath.h>
#include <maya/MPlug.h>
#include <quilhost/hostAccess.h>

#include <algorithm>

#include "host/src/hostModel.h"
#include "host/src/hostState.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::report;

using quilhost_detail::MeshData;
using quilhost_detail::MeshTopology;

namespace {
MeshData* meshOf(const MObject& object) { return dynamic_cast<MeshData*>(HostAccess::impl(object).get()); }

// A null name picks the first set, which serves as the current one throughout. A non-null result
// also proves that mesh and its topology exist; getAssignedUVs and getPolygonUVid rely on that.
const MeshTopology::UvSet* findSet(const MeshData* mesh, const MString* name) {
  if (!mesh || !mesh->topology || mesh->topology->uvSets.empty()) return nullptr;
  if (!name) return &mesh->topology->uvSets.front();
  for (const auto& set : mesh->topology->uvSets) {
    if (set.name == name->asChar()) return &set;
  }
  return nullptr;
}
}  // namespace

MFnMesh::MFnMesh(const MObject& object, MStatus* ReturnStatus) { report(ReturnStatus, setObject(object)); }
MFnMesh::MFnMesh(MObject& object, MStatus* ReturnStatus) {
  // The cast picks the const overload of setObject, the one defined below.
  report(ReturnStatus, setObject(static_cast<const MObject&>(object)));
}
MFnMesh::MFnMesh(const MDagPath& object, MStatus* ReturnStatus) { report(ReturnStatus, setObject(object.node())); }

MFnMesh::~MFnMesh() = default;

MStatus MFnMesh::setObject(const MObject& object) {
  // On a mesh shape the set works on the mesh the shape holds now.
  auto* shape = dynamic_cast<quilhost_detail::NodeRecord*>(HostAccess::impl(object).get());
  // For a shape, the mesh is read from its outMesh plug and setObject calls itself with it. The
  // recursion ends there, since mesh data is not a node record. object_ then refers to that mesh
  // and not to the shape, so a mesh the shape receives later is seen only after another setObject.
  if (shape && shape->user && object.hasFn(MFn::kMesh)) {
    const quilhost_detail::Attribute* out = shape->type->find("outMesh");
    MStatus s;
    auto mesh = out ? quilhost_detail::plugMesh(HostAccess::plug(shape, out, -1, -1), s) : nullptr;
    if (mesh) return setObject(HostAccess::object(mesh));
  }
  // Also reached by a shape that yields no mesh. The previous object is dropped on failure, so
  // later calls report kInvalidParameter instead of working on the old mesh.
  if (!meshOf(object)) {
    object_ = MObject();
    return MStatus::kInvalidParameter;
  }
  object_ = object;
  return MStatus::kSuccess;
}

int MFnMesh::numVertices(MStatus* ReturnStatus) const {
  MeshData* m = meshOf(object_);
  report(ReturnStatus, m ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return m ? static_cast<int>(m->pointCount()) : 0;
}

int MFnMesh::numPolygons(MStatus* ReturnStatus) const {
  MeshData* m = meshOf(object_);
  report(ReturnStatus, m ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return m && m->topology ? static_cast<int>(m->topology->faceCounts.size()) : 0;
}

int MFnMesh::numFaceVertices(MStatus* ReturnStatus) const {
  MeshData* m = meshOf(object_);
  report(ReturnStatus, m ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return m && m->topology ? static_cast<int>(m->topology->faceVertices.size()) : 0;
}

int MFnMesh::numUVs(MStatus* ReturnStatus) const {
  const MeshTopology::UvSet* set = findSet(meshOf(object_), nullptr);
  // A mesh without UV sets is a success with 0 UVs here, whereas the overload taking a set name
  // reports a missing set as kInvalidParameter.
  report(ReturnStatus, meshOf(object_) ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return set ? static_cast<int>(set->u.size()) : 0;
}

int MFnMesh::numUVSets(MStatus* ReturnStatus) const {
  MeshData* m = meshOf(object_);
  report(ReturnStatus, m ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return m && m->topology ? static_cast<int>(m->topology->uvSets.size()) : 0;
}

MStatus MFnMesh::getPoints(MPointArray& vertexArray, MSpace::Space) const {
  MeshData* m = meshOf(object_);
  if (!m) return MStatus::kInvalidParameter;
  auto& out = HostAccess::storage(vertexArray);
  out.clear();
  out.reserve(m->pointCount());
  for (size_t i = 0; i < m->pointCount(); ++i) out.push_back(m->point(i));
  return MStatus::kSuccess;
}

MStatus MFnMesh::setPoints(MPointArray& vertexArray, MSpace::Space) {
  MeshData* m = meshOf(object_);
  // The length has to match exactly, and it is checked before anything is written, so a refused
  // call leaves the mesh unchanged and an accepted one never writes past xyz.
  if (!m || vertexArray.length() != m->pointCount()) return MStatus::kInvalidParameter;
  const auto& in = HostAccess::storage(vertexArray);
  for (size_t i = 0; i < in.size(); ++i) {
    // Three doubles per point: point 2 fills xyz[6] to xyz[8]. The w of the incoming point is
    // dropped.
    m->xyz[3 * i] = in[i].x;
    m->xyz[3 * i + 1] = in[i].y;
    m->xyz[3 * i + 2] = in[i].z;
  }
  return MStatus::kSuccess;
}

MStatus MFnMesh::getUVSetNames(MStringArray& setNames) const {
  setNames.clear();
  MeshData* m = meshOf(object_);
  if (!m) return MStatus::kInvalidParameter;
  if (m->topology) {
    for (const auto& set : m->topology->uvSets) setNames.append(MString(set.name.c_str()));
  }
  return MStatus::kSuccess;
}

MStatus MFnMesh::getUVs(MFloatArray& uArray, MFloatArray& vArray, const MString* uvSet) const {
  uArray.clear();
  vArray.clear();
  // Both arrays are already cleared, so an unknown set leaves them empty.
  const MeshTopology::UvSet* set = findSet(meshOf(object_), uvSet);
  if (!set) return MStatus::kInvalidParameter;
  HostAccess::storage(uArray) = set->u;
  HostAccess::storage(vArray) = set->v;
  return MStatus::kSuccess;
}

int MFnMesh::numUVs(const MString& uvSet, MStatus* ReturnStatus) const {
  const MeshTopology::UvSet* set = findSet(meshOf(object_), &uvSet);
  report(ReturnStatus, set ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return set ? static_cast<int>(set->u.size()) : 0;
}

int MFnMesh::polygonVertexCount(int polygonId, MStatus* ReturnStatus) const {
  MeshData* m = meshOf(object_);
  // The sign is tested before the cast, since a negative id would turn into a huge size_t.
  const bool ok = m && m->topology && polygonId >= 0 && static_cast<size_t>(polygonId) < m->topology->faceCounts.size();
  report(ReturnStatus, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok ? m->topology->faceCounts[static_cast<size_t>(polygonId)] : 0;
}

MStatus MFnMesh::getVertices(MIntArray& vertexCount, MIntArray& vertexList) const {
  MeshData* m = meshOf(object_);
  if (!m || !m->topology) return MStatus::kInvalidParameter;
  HostAccess::storage(vertexCount) = m->topology->faceCounts;
  HostAccess::storage(vertexList) = m->topology->faceVertices;
  return MStatus::kSuccess;
}

MStatus MFnMesh::getPolygonVertices(int polygonId, MIntArray& vertexList) const {
  vertexList.clear();
  MStatus s;
  const int n = polygonVertexCount(polygonId, &s);
  // Past this check the mesh and its topology exist and polygonId is in range, which makes the
  // dereference and the offset lookup below valid.
  if (!s) return s;
  const MeshTopology& t = *meshOf(object_)->topology;
  // faceOffsets gives the first corner of each face in the joined list. With face counts 4 and 3
  // the offsets start 0, 4, so polygon 1 reads corners 4, 5 and 6.
  const auto first = t.faceOffsets[static_cast<size_t>(polygonId)];
  for (int k = 0; k < n; ++k) vertexList.append(t.faceVertices[static_cast<size_t>(first + k)]);
  return MStatus::kSuccess;
}

MStatus MFnMesh::getPolygonUVid(int polygonId, int vertexIndex, int& uvId, const MString* uvSet) const {
  MStatus s;
  const int n = polygonVertexCount(polygonId, &s);
  const MeshTopology::UvSet* set = findSet(meshOf(object_), uvSet);
  // vertexIndex is the corner's place within the polygon, not a mesh vertex id. All failures leave
  // uvId as the caller had it.
  if (!s || !set || vertexIndex < 0 || vertexIndex >= n) return MStatus::kInvalidParameter;
  const auto fv = meshOf(object_)->topology->faceOffsets[static_cast<size_t>(polygonId)] + vertexIndex;
  const int id = set->faceUvs[static_cast<size_t>(fv)];
  // A corner without a UV has no id to give.
  if (id < 0) return MStatus::kFailure;
  uvId = id;
  return MStatus::kSuccess;
}

MStatus MFnMesh::getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet) const {
  uvCounts.clear();
  uvIds.clear();
  MeshData* m = meshOf(object_);
  const MeshTopology::UvSet* set = findSet(m, uvSet);
  if (!set) return MStatus::kInvalidParameter;
  // findSet returned a set, so m and its topology cannot be null here.
  const MeshTopology& t = *m->topology;
  // Written in place: a mesh of a million faces has millions of corners. Every corner with a UV, the usual
  // case, is the set's own list.
  auto& counts = HostAccess::storage(uvCounts);
  auto& ids = HostAccess::storage(uvIds);
  const auto& cornerIds = set->faceUvs;
  if (std::none_of(cornerIds.begin(), cornerIds.end(), [](int id) { return id < 0; })) {
    counts = t.faceCounts;
    ids = cornerIds;
    return MStatus::kSuccess;
  }
  // Some corner lacks a UV, so the ids are packed. Both arrays are sized for the full mesh first
  // and ids is cut to length at the end.
  counts.resize(t.faceCounts.size());
  ids.resize(t.faceVertices.size());
  size_t n = 0;
  for (size_t f = 0; f < t.faceCounts.size(); ++f) {
    const size_t first = n;
    for (auto fv = t.faceOffsets[f]; fv < t.faceOffsets[f + 1]; ++fv) {
      const int id = set->faceUvs[static_cast<size_t>(fv)];
      // Written unconditionally, but n advances only for a real id, so a negative one is
      // overwritten by the next corner or cut off by the final resize. With face counts 4 and 3
      // and corner ids 0, 1, -1, 2, 3, 4, -1, the result is ids 0, 1, 2, 3, 4 and counts 3, 2.
      ids[n] = id;
      n += id >= 0 ? 1 : 0;
    }
    // A face with no UV at all gets count 0 but keeps its entry, so uvCounts stays parallel to the
    // polygons.
    counts[f] = static_cast<int>(n - first);
  }
  ids.resize(n);
  return MStatus::kSuccess;
}

MString MFnMesh::currentUVSetName(MStatus* ReturnStatus, int) const {
  // The instance argument is ignored. A mesh without sets gives an empty name and still succeeds.
  const MeshTopology::UvSet* set = findSet(meshOf(object_), nullptr);
  report(ReturnStatus, meshOf(object_) ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return set ? MString(set->name.c_str()) : MString();
}
