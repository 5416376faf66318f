#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bind/faceBinding.h"
#include "io/bindingFile.h"
#include "io/objMesh.h"

/// The mesh as the face binder reads it (a copy: the host takes the mesh's own lists later).
/// @param[in] mesh  mesh read by readObj
quil::bind::BindMesh bindMeshOf(const quil::io::ObjMesh& mesh);

/// Binds BASE to PRE's faces and gives the binding as a binding file holds it.
/// @param[in] base, pre    the meshes as read
/// @param[in] maxDistance  the 3D limit, if any
/// @param[out] report      one entry per BASE vertex: how it was bound
/// @param[in] members      the deformer's set, ascending; the others are unbound (empty: every vertex)
quil::io::StoredBinding bindByFaces(const quil::io::ObjMesh& base, const quil::io::ObjMesh& pre,
                                    std::optional<double> maxDistance, std::vector<quil::bind::PointBinding>& report,
                                    const std::vector<int32_t>& members = {});
