#pragma once
#include <string>

/// The folder of the running executable, from /proc/self/exe; empty if unknown.
/// Modules and host executables are found from here, never from the working
/// directory or the library search path.
std::string executableDir();
