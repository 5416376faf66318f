#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "binding/objMesh.h"
#include "binding/textPieces.h"

namespace quil::io {

/// Lines and elements of one piece of an OBJ text, as the parse counts them: a line is a v, vt, vn or f
/// line by its first token, whether it turns out sound or not.
struct ObjPieceCounts {
  std::size_t lines = 0;
  std::size_t vertices = 0;
  std::size_t uvs = 0;
  std::size_t normals = 0;
  std::size_t faces = 0;
};

/// Counts one piece's lines and elements, for the numbering and the relative indices of later pieces and
/// to size the lists once.
ObjPieceCounts countObjPiece(std::string_view text, const TextPiece& piece);

/// What the pieces before this one hold.
struct ObjPieceStart {
  std::size_t lineBase = 0;
  std::size_t vertices = 0;
  std::size_t uvs = 0;
  std::size_t normals = 0;
};

/// What a piece's parse keeps.
struct ObjPieceOptions {
  /// the spans of v, vn and mtllib lines and the corners' normals, as ObjMesh says
  bool keepSpans = true;
  /// the spans of v lines even without the rest, which the layout fingerprint is made from
  bool vertexSpans = false;
  /// only v lines are parsed
  bool positionsOnly = false;
};

/// The outcome of one piece beyond its lists.
struct ObjPieceOutcome {
  bool ok = true;
  /// "<name>:<line>: <reason>" for the piece's first bad line, line numbers counted in the whole text
  std::string error;
  /// the highest 0-based normal index an absolute corner index names, -1 for none, and the last line
  /// naming it: whether it is past the file's normals is known once every piece is read
  std::int32_t highestNormal = -1;
  std::size_t highestNormalLine = 0;
};

/// Parses the lines of one piece of an OBJ text into mesh's lists (spans counted in the whole text).
/// Absolute indices are not checked against the element counts, which the whole file sets.
/// @param[in]  text     the whole text
/// @param[in]  name     file name used in messages
/// @param[in]  piece    the lines to parse
/// @param[in]  start    what earlier pieces hold, against which relative indices resolve
/// @param[in]  room     how many elements to make room for
/// @param[in]  options  what to keep
/// @param[out] mesh     the piece's lists, empty before
ObjPieceOutcome parseObjPiece(std::string_view text, const std::string& name, const TextPiece& piece,
                              const ObjPieceStart& start, const ObjPieceCounts& room, ObjPieceOptions options,
                              ObjMesh& mesh);

}  // namespace quil::io
