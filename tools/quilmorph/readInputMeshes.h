#pragma once
#include <cstdint>
#include <string>

#include "binding/objMesh.h"

/// Reads BASE, PRE and TARGET side by side, each read and parsed on a thread of its own (the command-line
/// host's own file work; the module never sees a thread). The outcome is that of reading them one after
/// the other: on failure, the error of the first of BASE, PRE, TARGET that failed.
/// Only BASE keeps its text, which writing OUT needs; TARGET keeps its layout when frames follow.
/// @param[in]  basePath, prePath, targetPath  the files
/// @param[in]  targetLayout                   whether TARGET's layout is wanted
/// @param[in]  maxBytes                       the most one of the files may hold
/// @param[out] base, pre, target              the meshes
/// @param[out] error                          the reason on failure
/// @return true when all three were read
bool readInputMeshes(const std::string& basePath, const std::string& prePath, const std::string& targetPath,
                     bool targetLayout, std::uint64_t maxBytes, quil::io::ObjMesh& base, quil::io::ObjMesh& pre,
                     quil::io::ObjMesh& target, std::string& error);
