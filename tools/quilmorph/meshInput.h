#pragma once
#include <cstdint>
#include <string>

#include <quilhost/meshDesc.h>

#include "io/objMesh.h"

/// The mesh as the host takes it; the first UV set is the vt of the face corners. The lists are
/// moved out, so that a large mesh is not held twice: mesh keeps only its text, its line spans and
/// faceNormals (what writing it back needs), and vertexCount() becomes 0.
/// @param[in,out] mesh  mesh read by readObj
quilhost::MeshDesc takeMeshDesc(quil::io::ObjMesh& mesh);

/// A fingerprint of what a binding depends on besides the vertex counts: the
/// UV layout and the faces of both meshes (not their positions, which change
/// from frame to frame).
uint64_t meshKey(const quil::io::ObjMesh& base, const quil::io::ObjMesh& target);

/// Checks that every vertex has a UV, which binding needs; the reason names the file.
bool checkUvs(const quil::io::ObjMesh& mesh, const std::string& path, std::string& error);
