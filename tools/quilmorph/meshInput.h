#pragma once
#include <string>

#include <quilhost/meshDesc.h>

#include "io/objMesh.h"

/// The mesh as the host takes it; the first UV set is the vt of the face corners.
quilhost::MeshDesc toMeshDesc(const quil::io::ObjMesh& mesh);

/// Checks that every vertex has a UV, which binding needs; the reason names the file.
bool checkUvs(const quil::io::ObjMesh& mesh, const std::string& path, std::string& error);
