#pragma once

#include <string>
#include <string_view>

namespace quil::io {

/// Replaces a file's content at once: readers see the old file or the new one, never a part.
/// Writes a temporary `.<name>.XXXXXX` in the destination's directory, syncs it, gives it mode
/// 0666 less the umask and renames it over the destination. On failure the temporary is removed.
/// @param[in]  path     destination file
/// @param[in]  content  bytes to write
/// @param[out] error    "<path>: <reason>" on failure
/// @return true on success
bool writeFileAtomic(const std::string& path, std::string_view content, std::string& error);

}  // namespace quil::io
