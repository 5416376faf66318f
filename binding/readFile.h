#pragma once

#include <cstdint>
#include <string>

#include "binding/fileText.h"

namespace quil::io {

/// How much one input file may hold unless the run says otherwise (--max-input-size): 4 GiB.
inline constexpr std::uint64_t kDefaultMaxInputSize = std::uint64_t{4} << 30;

/// Reads a whole file in one go: a regular file or a pipe (/dev/stdin, process substitution).
/// Directories and devices are refused before anything is read; so is a file holding more than
/// maxBytes, of which at most one more is read. A regular file whose size reads as 0 (as files under
/// /proc do) is read to its end.
/// @param[in]  path      file to read
/// @param[out] out       the file's bytes, replaced
/// @param[out] error     "<path>: <reason>" when the file cannot be read
/// @param[in]  maxBytes  the most the file may hold
/// @return true on success
bool readFile(const std::string& path, std::string& out, std::string& error,
              std::uint64_t maxBytes = kDefaultMaxInputSize);

/// The same into a buffer that is not zero-filled first; out's memory is reused when it is large enough,
/// so reading one frame after another does not fault fresh pages in every time.
bool readFile(const std::string& path, FileText& out, std::string& error,
              std::uint64_t maxBytes = kDefaultMaxInputSize);

}  // namespace quil::io
