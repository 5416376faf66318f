#pragma once

#include <string>
#include <string_view>

namespace quil::io {

/// Refuses text holding a NUL byte, which no text line holds: such a file is binary or damaged, and
/// its bytes would otherwise be copied along unseen.
/// @param[in]  text   the file's bytes
/// @param[in]  name   file name used in the message
/// @param[out] error  "<name>:<line>: line holds NUL bytes (not a text file)"
/// @return true when there is none
bool checkNoNulBytes(std::string_view text, const std::string& name, std::string& error);

}  // namespace quil::io
