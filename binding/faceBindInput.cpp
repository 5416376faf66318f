#include "binding/faceBindInput.h"

#include <utility>

quil::io::BindingMethod bindingMethodOf(const std::string& name) {
  if (name == "node") return quil::io::BindingMethod::Node;
  if (name == "faces") return quil::io::BindingMethod::Faces;
  return quil::io::BindingMethod::Surface;
}

const char* bindingMethodName(quil::io::BindingMethod method) {
  switch (method) {
    case quil::io::BindingMethod::Node: return "node";
    case quil::io::BindingMethod::Faces: return "faces";
    case quil::io::BindingMethod::Surface: return "surface";
  }
  return "surface";
}

quil::bind::BindMesh bindMeshOf(const quil::io::ObjMesh& mesh) {
  quil::bind::BindMesh m;
  m.positions = mesh.positions;
  m.u.reserve(mesh.uvs.size() / 2);
  m.v.reserve(mesh.uvs.size() / 2);
  for (size_t i = 0; i + 1 < mesh.uvs.size(); i += 2) {
    m.u.push_back(mesh.uvs[i]);
    m.v.push_back(mesh.uvs[i + 1]);
  }
  m.faceCounts = mesh.faceCounts;
  m.faceVertices = mesh.faceVertices;
  if (!mesh.uvs.empty()) m.faceUvs = mesh.faceUvs;
  return m;
}

quil::io::StoredBinding bindOutsideNode(const quil::io::ObjMesh& base, const quil::io::ObjMesh& pre,
                                        quil::io::BindingMethod method, std::optional<double> maxDistance,
                                        std::vector<quil::bind::PointBinding>& report, quil::bind::SurfaceCheck& check,
                                        const std::vector<int32_t>& members) {
  quil::bind::FaceBindOptions options;
  options.maxDistance = maxDistance;
  if (!members.empty()) options.members = members;
  const quil::bind::BindMesh baseMesh = bindMeshOf(base), preMesh = bindMeshOf(pre);
  report = method == quil::io::BindingMethod::Surface ? quil::bind::bindToSurface(baseMesh, preMesh, options, check)
                                                      : quil::bind::bindToFaces(baseMesh, preMesh, options);
  quil::io::StoredBinding binding;
  binding.targetCount = static_cast<uint32_t>(pre.vertexCount());
  binding.method = method;
  binding.maxDistance = maxDistance;
  binding.points.resize(base.vertexCount());
  const int32_t count = static_cast<int32_t>(pre.vertexCount());
  for (size_t k = 0; k < binding.points.size() && k < report.size(); ++k) {
    const quil::bind::PointBinding& p = report[k];
    // Only a binding onto PRE's own vertices is kept; anything else leaves the point in place.
    const bool sound = p.status != quil::bind::BindStatus::Unbound && p.a >= 0 && p.a < count && p.b >= 0 &&
                       p.b < count && p.c >= 0 && p.c < count;
    if (sound) binding.points[k] = p;
  }
  return binding;
}
