#pragma once

#include <cstddef>
#include <string_view>

namespace quil::io {

/// The line of an OBJ text on which a face is given, for messages.
/// @param[in] text  the file's bytes
/// @param[in] face  0-based face number, in file order
/// @return the 1-based line number of that `f` line, 0 when the text has fewer faces
std::size_t objFaceLine(std::string_view text, std::size_t face);

}  // namespace quil::io
