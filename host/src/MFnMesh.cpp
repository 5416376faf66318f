#include <maya/MFnMesh.h>
#include <maya/MFloatArray.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <quilhost/hostAccess.h>

#include "hostModel.h"

using quilhost::HostAccess;

using quilhost_detail::MeshData;
using quilhost_detail::MeshTopology;

namespace {
MeshData* meshOf(const MObject& object) { return dynamic_cast<MeshData*>(HostAccess::impl(object).get()); }

void report(MStatus* out, MStatus s) {
  if (out) *out = s;
}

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

MFnMesh::~MFnMesh() = default;

MStatus MFnMesh::setObject(const MObject& object) {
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
  out.resize(m->pointCount());
  for (size_t i = 0; i < out.size(); ++i) out[i] = m->point(i);
  return MStatus::kSuccess;
}

MStatus MFnMesh::setPoints(MPointArray& vertexArray, MSpace::Space) {
  MeshData* m = meshOf(object_);
  if (!m || vertexArray.length() != m->pointCount()) return MStatus::kInvalidParameter;
  const auto& in = HostAccess::storage(vertexArray);
  for (size_t i = 0; i < in.size(); ++i) {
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
  const MeshTopology::UvSet* set = findSet(meshOf(object_), uvSet);
  if (!set) return MStatus::kInvalidParameter;
  HostAccess::storage(uArray) = set->u;
  HostAccess::storage(vArray) = set->v;
  return MStatus::kSuccess;
}
