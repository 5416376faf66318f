#pragma once
#include <string>

#include "common/mesh.h"

/// Checks that every vertex has a UV, which binding needs; the reason names the file.
bool checkUvs(const quil::Mesh& mesh, const std::string& path, std::string& error);
