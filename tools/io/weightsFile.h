#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "binding/readFile.h"

namespace quil::io {

/// Reads a weights file in one of two forms, told by the first line that holds something:
/// - one finite number per base vertex, one per line, in vertex order; empty lines only at the end;
/// - `index weight` pairs, as a vertex group is exported: 0-based vertex indices in any order, each at
///   most once; vertices not listed get weight 0 (they are not in the group).
/// Comments, blanks and line ends as IndexLines reads them (a line holding only a comment may stand
/// anywhere); a line holding NUL bytes is refused.
/// @param[in]  path           file to read
/// @param[in]  expectedCount  number of base vertices
/// @param[out] weights        #V list of weights, each rounded once to float; replaced on success
/// @param[out] error          "<path>:<line>: <reason>" or "<path>: 7 weights for 8 vertices"
/// @param[in]  maxBytes       the most the file may hold, as readFile takes it
/// @return true on success
bool readWeights(const std::string& path, std::size_t expectedCount, std::vector<float>& weights, std::string& error,
                 std::uint64_t maxBytes = kDefaultMaxInputSize);

/// Parses weights text already in memory; as readWeights, with name used in error messages.
/// @param[in] pieces  how many pieces the text is cut into, each read on its own thread; 0: by its size
bool parseWeights(std::string_view text, const std::string& name, std::size_t expectedCount,
                  std::vector<float>& weights, std::string& error, std::size_t pieces = 0);

}  // namespace quil::io
