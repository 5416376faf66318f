#pragma once

#include <string>
#include <string_view>

namespace quil::common {

/// Replaces a file's content at once: readers see the old file or the new one, never a part.
/// A StagedFile written with the whole content and committed; on failure nothing is left behind.
/// A stream (namesStream) is written to instead, never replaced.
/// @param[in]  path     destination file
/// @param[in]  content  bytes to write
/// @param[out] error    "<path>: <reason>" on failure
/// @return true on success
bool writeFileAtomic(const std::string& path, std::string_view content, std::string& error);

}  // namespace quil::common
