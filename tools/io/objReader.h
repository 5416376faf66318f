#pragma once

#include <string>

#include "io/objMesh.h"

namespace quil::io {

/// Reads an OBJ file: vertices, texture coordinates and faces; every other line is kept in the text only.
/// @param[in]  path   file to read
/// @param[out] mesh   the mesh, replaced on success
/// @param[out] error  "<path>:<line>: <reason>" or "<path>: <reason>" on failure
/// @return true on success
bool readObj(const std::string& path, ObjMesh& mesh, std::string& error);

/// Parses OBJ text already in memory.
/// @param[in]  text   the file's bytes; moved into mesh.text
/// @param[in]  name   file name used in error messages
/// @param[out] mesh   the mesh, replaced on success
/// @param[out] error  "<name>:<line>: <reason>" or "<name>: <reason>" on failure
/// @return true on success
bool parseObj(std::string text, const std::string& name, ObjMesh& mesh, std::string& error);

}  // namespace quil::io
