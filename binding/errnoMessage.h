#pragma once

#include <string>
#include <system_error>

namespace quil::io {

/// The system's text for an errno value, such as "No such file or directory".
inline std::string errnoMessage(int code) { return std::generic_category().message(code); }

}  // namespace quil::io
