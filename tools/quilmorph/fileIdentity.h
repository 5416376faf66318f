#pragma once
#include <string>

/// What tells whether two paths name one file: the device and inode where the file exists (so that
/// links and other spellings compare equal), otherwise the path with its directory resolved.
/// @param[in] path  any path, existing or not
std::string fileIdentity(const std::string& path);
