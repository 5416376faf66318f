#include "tools/io/membersFile.h"

#include <utility>

#include "binding/readFile.h"
#include "binding/runPieces.h"
#include "tools/io/indexLines.h"
#include "tools/io/nulBytes.h"
#include "tools/io/textScan.h"

namespace quil::io {

namespace {

// One piece's indices in line order, up to its first bad line.
struct MembersPiece {
  std::vector<ListedIndex> indices;
  std::string error;
};

void readPiece(std::string_view text, const std::string& name, std::size_t vertexCount, const TextPiece& piece,
               MembersPiece& out) {
  IndexLines lines(text, name, vertexCount, piece);
  while (lines.next()) {
    std::size_t at = 0;
    const std::string_view token = nextToken(lines.content(), at);
    if (token.empty()) continue;
    if (!nextToken(lines.content(), at).empty()) {
      lines.fail("one vertex index per line", out.error);
      return;
    }
    const std::optional<std::size_t> index = lines.index(token, out.error);
    if (!index) return;
    out.indices.push_back({*index, lines.lineNumber()});
  }
}

}  // namespace

bool parseMembers(std::string_view text, const std::string& name, std::size_t vertexCount,
                  std::vector<int32_t>& members, std::string& error, std::size_t pieces) {
  if (!checkNoNulBytes(text, name, error)) return false;
  const std::vector<TextPiece> cut = numberedPieces(text, pieces);
  std::vector<MembersPiece> read(cut.size());
  runPieces(cut.size(), [&](std::size_t k) { readPiece(text, name, vertexCount, cut[k], read[k]); });
  // In line order: a vertex listed again is caught where it is listed again, before any later bad line.
  ListedVertices listed(name, vertexCount);
  for (MembersPiece& piece : read) {
    for (const ListedIndex& index : piece.indices) {
      if (!listed.note(index, error)) return false;
    }
    if (!piece.error.empty()) {
      error = std::move(piece.error);
      return false;
    }
  }
  // A set without members would deform nothing while the run looked as if it had.
  if (listed.count() == 0) {
    error = name + ": no vertex is a member";
    return false;
  }
  std::vector<int32_t> ascending;
  ascending.reserve(listed.count());
  for (std::size_t v = 0; v < vertexCount; ++v) {
    if (listed.listed(v)) ascending.push_back(static_cast<int32_t>(v));
  }
  members = std::move(ascending);
  return true;
}

bool readMembers(const std::string& path, std::size_t vertexCount, std::vector<int32_t>& members, std::string& error,
                 std::uint64_t maxBytes) {
  std::string text;
  if (!readFile(path, text, error, maxBytes)) return false;
  return parseMembers(text, path, vertexCount, members, error);
}

}  // namespace quil::io
