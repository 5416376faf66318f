#pragma once

#include <string>

#include "io/fileText.h"

namespace quil::io {

/// Reads a whole file in one go.
/// @param[in]  path   file to read
/// @param[out] out    the file's bytes, replaced
/// @param[out] error  "<path>: <reason>" when the file cannot be read
/// @return true on success
bool readFile(const std::string& path, std::string& out, std::string& error);

/// The same into a buffer that is not zero-filled first; out's memory is reused when it is large enough,
/// so reading one frame after another does not fault fresh pages in every time.
bool readFile(const std::string& path, FileText& out, std::string& error);

}  // namespace quil::io
