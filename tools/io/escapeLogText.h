#pragma once

#include <string>
#include <string_view>

namespace quil::io {

/// Escapes text for one line of the host log: a line feed becomes `\n`, a carriage return `\r`
/// and a backslash `\\`, so each event stays on one line and the original text can be recovered.
/// @param[in] text  any text
/// @return the escaped text, without line breaks
std::string escapeLogText(std::string_view text);

}  // namespace quil::io
