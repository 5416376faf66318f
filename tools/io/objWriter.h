#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "binding/objMesh.h"

namespace quil::io {

/// Takes one piece of a file's text in order; returns false to stop the writing.
using ChunkSink = std::function<bool(std::string_view)>;

/// How much text the writer formats before handing it on.
inline constexpr std::size_t kObjChunkBytes = std::size_t{1} << 20;

/// A stretch of a file's text and what takes its place.
struct TextReplacement {
  VertexLineSpan span;
  std::string text;
};

/// What a written mesh changes in its base's text.
struct ObjChanges {
  /// #V by 3 list of new vertex positions
  std::span<const double> positions;
  /// #N by 3 list of new normals, one per vn line of the base; a normal whose x is NaN, or whose line has no
  /// three numbers, keeps its text. Empty: every vn line keeps its text.
  std::span<const double> normals;
  /// stretches replaced whole, in text order, none overlapping another or a line's numbers
  std::span<const TextReplacement> replacements;
};

/// The text of base with the x y z of each `v` line replaced, as shortest round-trip decimals, and as
/// changes says the x y z of `vn` lines and other stretches. Every other byte (other tokens of those lines,
/// every other line, the line ends) is kept as it was.
/// The text is handed to sink in pieces of at most 2 × kObjChunkBytes (and the replacements' text), so it
/// is never held whole; with threads above 1 that many threads format the numbers and sink is still
/// called, in order, from the calling thread only. The bytes are the same for any number of threads.
/// @param[in] base     mesh read by readObj or parseObj, with its text kept
/// @param[in] changes  what takes the place of base's numbers and stretches
/// @param[in] sink     takes the pieces
/// @param[in] threads  threads that format; 0 or 1: the calling thread alone
/// @return false when changes does not fit base (3 positions per vertex, 3 normals per vn line or none,
///         replacements in order within the text; nothing is handed on) or when sink stopped the writing
bool writeObj(const ObjMesh& base, const ObjChanges& changes, const ChunkSink& sink, unsigned threads = 1);

/// writeObj with only the positions changed.
/// @param[in] positions  #V by 3 list of new vertex positions
bool writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions, const ChunkSink& sink,
                           unsigned threads = 1);

/// The same text whole; empty when positions does not hold 3 values per vertex of base.
std::string writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions);

/// The text of writeObj whole; empty when changes does not fit base.
std::string writeObj(const ObjMesh& base, const ObjChanges& changes);

}  // namespace quil::io
