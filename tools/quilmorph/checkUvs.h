#pragma once
#include <string>

#include "binding/objMesh.h"

/// Checks that every vertex has a UV, which binding needs; the reason names the file.
bool checkUvs(const quil::io::ObjMesh& mesh, const std::string& path, std::string& error);
