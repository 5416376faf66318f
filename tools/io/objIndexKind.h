#pragma once
// What a face index refers to, named in the messages of both the piece parser and the reader's join.
#include <cstddef>
#include <string>

#include "tools/io/textScan.h"

namespace quil::io {

struct IndexKind {
  const char* label;
  const char* singular;
  const char* plural;
  std::string count(std::size_t n) const { return counted(n, singular, plural); }
};
inline constexpr IndexKind kVertexIndex{"face index", "vertex", "vertices"};
inline constexpr IndexKind kUvIndex{"face texture index", "texture coordinate", "texture coordinates"};
inline constexpr IndexKind kNormalIndex{"face normal index", "normal", "normals"};

}  // namespace quil::io
