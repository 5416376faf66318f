#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "io/objMesh.h"

namespace quil::io {

/// Takes one piece of a file's text in order; returns false to stop the writing.
using ChunkSink = std::function<bool(std::string_view)>;

/// How much text the writer formats before handing it on.
inline constexpr std::size_t kObjChunkBytes = std::size_t{1} << 20;

/// The text of base with only the x y z of each `v` line replaced, as shortest round-trip decimals.
/// Every other byte (other tokens of the v lines, every other line, the line ends) is kept as it was.
/// The text is handed to sink in pieces of at most 2 × kObjChunkBytes, so it is never held whole; with
/// threads above 1 that many threads format the vertices and sink is still called, in order, from the
/// calling thread only. The bytes are the same for any number of threads.
/// @param[in] base       mesh read by readObj or parseObj, with its text kept
/// @param[in] positions  #V by 3 list of new vertex positions
/// @param[in] sink       takes the pieces
/// @param[in] threads    threads that format vertices; 0 or 1: the calling thread alone
/// @return false when positions does not hold 3 values per vertex of base (nothing is handed on) or when
///         sink stopped the writing
bool writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions, const ChunkSink& sink,
                           unsigned threads = 1);

/// The same text whole; empty when positions does not hold 3 values per vertex of base.
std::string writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions);

}  // namespace quil::io
