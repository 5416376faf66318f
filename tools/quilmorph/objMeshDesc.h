#pragma once

#include <quilhost/meshDesc.h>

#include "binding/objMesh.h"

/// The mesh as the host takes it; the first UV set is the vt of the face corners. The lists are
/// moved out, so that a large mesh is not held twice: mesh keeps only its text, its line spans and
/// faceNormals (what writing it back needs), and vertexCount() becomes 0.
/// @param[in,out] mesh  mesh read by readObj
quilhost::MeshDesc takeMeshDesc(quil::io::ObjMesh& mesh);
