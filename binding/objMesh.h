#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "binding/fileText.h"
#include "common/mesh.h"

namespace quil::io {

/// Where tokens of one line sit in the file text: for a `v` or `vn` line, from the first byte of x to one past
/// the last of z; for an `mtllib` line, from the first byte of the first name to one past the last of the last.
struct VertexLineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

/// A fingerprint of every byte of an OBJ file but its vertices' x y z: two files with the same layout have
/// the same faces, texture coordinates and everything else, and differ at most in their positions.
struct ObjLayout {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  bool operator==(const ObjLayout&) const = default;
};

/// A polygon mesh as read from an OBJ file (its `vt` lines the first UV set, every corner without one -1),
/// together with the file text it came from and where the lines sit in it.
struct ObjMesh : Mesh {
  /// the whole file as read; empty when the read was asked not to keep it
  FileText text;
  /// #V list of where each vertex's x y z sit in text; empty with text
  std::vector<VertexLineSpan> vertexLineSpans;
  /// #N list of where each `vn` line's x y z sit in text, empty (begin == end) for a line of fewer than three
  /// tokens; empty with text
  std::vector<VertexLineSpan> normalLineSpans;
  /// list of 0-based normal indices, one per face corner as faceVertices, -1 where the corner has none; empty
  /// with text and when no corner has one
  std::vector<std::int32_t> faceNormals;
  /// where the file names of each `mtllib` line sit in text, for the lines that name any; empty with text
  std::vector<VertexLineSpan> mtllibSpans;
  /// the file's layout, when the read was asked for it
  ObjLayout layout;
};

}  // namespace quil::io
