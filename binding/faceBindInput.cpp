/*
 * Maps method names to binding methods and back, and runs the chosen binder on two meshes to fill
 * a StoredBinding. The binder's full result goes to the caller through report, while the stored
 * points are a filtered copy of it, so the two can differ. The two name mappings mirror each other
 * and have to change together.
 */
#include "binding/faceBindInput.h"

#include <utility>

quil::io::BindingMethod bindingMethodOf(const std::string& name) {
  if (name == "node") return quil::io::BindingMethod::Node;
  if (name == "faces") return quil::io::BindingMethod::Faces;
  // An unknown name ends here just as an empty one does; no error is raised.
  return quil::io::BindingMethod::Surface;
}

const char* bindingMethodName(quil::io::BindingMethod method) {
  switch (method) {
    case quil::io::BindingMethod::Node: return "node";
    case quil::io::BindingMethod::Faces: return "faces";
    case quil::io::BindingMethod::Surface: return "surface";
  }
  // Reached only by a value outside the enumerators.
  return "surface";
}

quil::io::StoredBinding bindOutsideNode(const quil::Mesh& base, const quil::Mesh& pre, quil::io::BindingMethod method,
                                        std::optional<double> maxDistance,
                                        std::vector<quil::bind::PointBinding>& report, quil::bind::SurfaceCheck& check,
                                        const std::vector<int32_t>& members, std::function<void()> facesRead) {
  quil::bind::FaceBindOptions options;
  options.facesRead = std::move(facesRead);
  options.maxDistance = maxDistance;
  if (!members.empty()) options.members = members;
  // The binders read the meshes' own lists.
  report = method == quil::io::BindingMethod::Surface ? quil::bind::bindToSurface(base, pre, options, check)
                                                      : quil::bind::bindToFaces(base, pre, options);
  quil::io::StoredBinding binding;
  binding.targetCount = static_cast<uint32_t>(pre.vertexCount());
  binding.method = method;
  binding.maxDistance = maxDistance;
  binding.points.resize(base.vertexCount());
  const int32_t count = static_cast<int32_t>(pre.vertexCount());
  // Points past the end of a shorter report stay as resize made them. With 4 PRE vertices, indices
  // 0, 2, 3 are kept, but 0, 2, 4 leave the point at its default.
  for (size_t k = 0; k < binding.points.size() && k < report.size(); ++k) {
    const quil::bind::PointBinding& p = report[k];
    // Only a binding onto PRE's own vertices is kept; anything else leaves the point in place.
    const bool sound = p.status != quil::bind::BindStatus::Unbound && p.a >= 0 && p.a < count && p.b >= 0 &&
                       p.b < count && p.c >= 0 && p.c < count;
    if (sound) binding.points[k] = p;
  }
  return binding;
}
