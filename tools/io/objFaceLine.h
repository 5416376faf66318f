#pragma once

#include <cstddef>
#include <string_view>

namespace quil::io {

/// Where an OBJ text's first line starts: past a UTF-8 byte order mark. The parse and objFaceLine start
/// there, so that both see the same lines.
std::size_t objFirstLineStart(std::string_view text);

/// The line of an OBJ text on which a face is given, for messages.
/// @param[in] text  the file's bytes
/// @param[in] face  0-based face number, in file order
/// @return the 1-based line number of that `f` line, 0 when the text has fewer faces
std::size_t objFaceLine(std::string_view text, std::size_t face);

}  // namespace quil::io
