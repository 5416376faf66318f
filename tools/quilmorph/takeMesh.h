#pragma once

#include "binding/objMesh.h"
#include "common/mesh.h"

/// The mesh of an OBJ file as the host takes it; the first UV set is the vt of the face corners, and a file
/// without vt lines gives a mesh without a UV set. The lists are moved out, so that a large mesh is not held
/// twice: mesh keeps only its text, its line spans and faceNormals (what writing it back needs), and
/// vertexCount() becomes 0.
/// @param[in,out] mesh  mesh read by readObj
quil::Mesh takeMesh(quil::io::ObjMesh& mesh);
