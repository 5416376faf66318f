#pragma once

#include <string>

namespace quil::common {

/// The directory part of a path with its final '/' ("" for a bare name), and the name after it.
std::string directoryOf(const std::string& path);
std::string nameOf(const std::string& path);

/// The file a path finally names once symbolic links are followed, the path itself when it is not one.
/// @param[in]  path   a destination path, which need not exist
/// @param[out] out    the resolved path
/// @param[out] error  the reason when the links cannot be followed
bool followLinks(const std::string& path, std::string& out, std::string& error);

}  // namespace quil::common
