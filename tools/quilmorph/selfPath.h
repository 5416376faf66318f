#pragma once
#include <string>

/// The folder of the running executable, from /proc/self/exe; empty if unknown.
/// Modules and host executables are found from here, never from the working
/// directory or the library search path.
std::string executableDir();

/// The module a run loads: `plugin` when given, else the build's module of API level `api`
/// (the reference search's build when `search` is "reference"), beside this executable.
std::string modulePath(const std::string& plugin, const std::string& search, const std::string& api);

/// The tools module of a level, beside that level's deformer module.
std::string toolsModulePath(const std::string& api);
