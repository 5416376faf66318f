#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil::io {

/// Reads a weights file: one finite number per base vertex, one per line.
/// Blanks around a number, CRLF line ends and empty lines at the end are allowed.
/// @param[in]  path           file to read
/// @param[in]  expectedCount  number of base vertices
/// @param[out] weights        #V list of weights, each rounded once to float; replaced on success
/// @param[out] error          "<path>:<line>: <reason>" or "<path>: 7 weights for 8 vertices"
/// @return true on success
bool readWeights(const std::string& path, std::size_t expectedCount, std::vector<float>& weights, std::string& error);

/// Parses weights text already in memory; as readWeights, with name used in error messages.
bool parseWeights(std::string_view text, const std::string& name, std::size_t expectedCount,
                  std::vector<float>& weights, std::string& error);

/// Reads a command-line number such as the envelope: the whole text must be a finite decimal.
/// @param[in] text  the argument
/// @return the number rounded once to float, or nothing
std::optional<float> parseFloatArg(std::string_view text);

}  // namespace quil::io
