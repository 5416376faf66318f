#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bind/faceBinding.h"
#include "bind/surfaceBinding.h"
#include "binding/bindingFile.h"
#include "common/mesh.h"

/// The method a --method value names; empty (not given) names the default, Surface.
/// @param[in] name  "node", "faces", "surface" or empty
quil::io::BindingMethod bindingMethodOf(const std::string& name);

/// The --method value of a method: "node", "faces" or "surface".
const char* bindingMethodName(quil::io::BindingMethod method);

/// Binds BASE to PRE outside the node and gives the binding as a binding file holds it.
/// @param[in] base, pre    the meshes as read (from OBJ files or the host)
/// @param[in] method       Faces (the face binder) or Surface (the surface binder)
/// @param[in] maxDistance  the 3D limit, if any
/// @param[out] report      one entry per BASE vertex: how it was bound
/// @param[out] check       Surface: how BASE as a whole was judged (untouched for Faces)
/// @param[in] members      the deformer's set, ascending; the others are unbound (empty: every vertex)
/// @param[in] facesRead    called once the binder reads no face list of the meshes, nor PRE's UVs, any more
///                         (FaceBindOptions)
quil::io::StoredBinding bindOutsideNode(const quil::Mesh& base, const quil::Mesh& pre, quil::io::BindingMethod method,
                                        std::optional<double> maxDistance,
                                        std::vector<quil::bind::PointBinding>& report, quil::bind::SurfaceCheck& check,
                                        const std::vector<int32_t>& members = {}, std::function<void()> facesRead = {});
