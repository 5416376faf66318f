#pragma once

#include <string>

namespace quil::io {

/// Reads a whole file in one go.
/// @param[in]  path   file to read
/// @param[out] out    the file's bytes, replaced
/// @param[out] error  "<path>: <reason>" when the file cannot be read
/// @return true on success
bool readFile(const std::string& path, std::string& out, std::string& error);

}  // namespace quil::io
