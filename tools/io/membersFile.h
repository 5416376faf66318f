#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "binding/readFile.h"

namespace quil::io {

/// Reads a membership file: the vertices of the base that the deformer's set holds, one 0-based
/// vertex index per line, in any order, with comments and blank lines as IndexLines reads them; a
/// line holding NUL bytes is refused.
/// @param[in]  path         file to read
/// @param[in]  vertexCount  number of base vertices; every index must be below it
/// @param[out] members      the indices in ascending order; replaced on success
/// @param[out] error        "<path>:<line>: <reason>" (not an index, two on one line, out of range,
///                          listed twice), "<path>: no vertex is a member", or the reason the file
///                          cannot be read
/// @param[in]  maxBytes     the most the file may hold, as readFile takes it
/// @return true on success
bool readMembers(const std::string& path, std::size_t vertexCount, std::vector<int32_t>& members, std::string& error,
                 std::uint64_t maxBytes = kDefaultMaxInputSize);

/// Parses membership text already in memory; as readMembers, with name used in error messages.
/// @param[in] pieces  how many pieces the text is cut into, each read on its own thread; 0: by its size
bool parseMembers(std::string_view text, const std::string& name, std::size_t vertexCount,
                  std::vector<int32_t>& members, std::string& error, std::size_t pieces = 0);

}  // namespace quil::io
