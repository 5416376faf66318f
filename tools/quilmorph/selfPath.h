#pragma once
#include <string>

#include "tools/quilmorph/moduleChoice.h"

/// The folder of the running executable, from /proc/self/exe; empty if unknown.
/// Modules and host executables are found from here, never from the working
/// directory or the library search path.
std::string executableDir();

/// The module a run loads: `plugin` when given, else the build's module of API level `api` with the
/// search `search`, beside this executable.
std::string modulePath(const std::string& plugin, SearchKind search, ApiLevel api);

/// The tools module of a level, beside that level's deformer module.
std::string toolsModulePath(ApiLevel api);
