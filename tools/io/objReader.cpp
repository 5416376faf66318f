// Our own OBJ reader, small and exact: the writer must give back every line but the v coordinates byte for
// byte, and positions keep full double precision. Debian's OBJ library is a prebuilt single-precision build
// that rewrites files, so it cannot do either.
//
// A large text is read in pieces cut at line ends, one thread each. A quick first pass counts each piece's
// lines and elements, so that every piece numbers its lines as the whole file does and resolves relative
// indices against what earlier pieces hold; the lists are then joined in order, and what needs the whole
// file (absolute index ranges, the layout fingerprint) is checked on the join. The first piece that fails
// holds the file's first bad line, which is the one reported.
#include "tools/io/objReader.h"

#include <cstdint>
#include <utility>

// The state is kept on the stack, not allocated, which needs the definitions behind this switch.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include "tools/io/nulBytes.h"
#include "tools/io/objFaceLine.h"
#include "tools/io/objJoin.h"
#include "tools/io/objIndexKind.h"
#include "tools/io/objPieceParser.h"
#include "tools/io/parseNumber.h"
#include "binding/readFile.h"
#include "binding/runPieces.h"
#include "tools/io/textScan.h"

namespace quil::io {

namespace {

// The layout fingerprint: every byte outside the vertices' x y z, each stretch followed by its length so
// that the stream says unambiguously where the coordinates were.
ObjLayout layoutOf(std::string_view text, const std::vector<VertexLineSpan>& spans) {
  XXH3_state_t state;
  XXH3_128bits_reset(&state);
  const auto add = [&](std::size_t begin, std::size_t end) {
    const auto length = static_cast<std::uint64_t>(end - begin);
    XXH3_128bits_update(&state, text.data() + begin, static_cast<std::size_t>(length));
    XXH3_128bits_update(&state, &length, sizeof length);
  };
  std::size_t hashedTo = 0;
  for (const VertexLineSpan& span : spans) {
    add(hashedTo, span.begin);
    hashedTo = span.end;
  }
  add(hashedTo, text.size());
  const XXH128_hash_t hash = XXH3_128bits_digest(&state);
  return {hash.low64, hash.high64};
}

// Only on the error path: walks the text again to find the line of the face holding corner k.
std::size_t lineOfCorner(std::string_view text, const ObjMesh& mesh, std::size_t corner) {
  std::size_t face = 0;
  for (std::size_t first = 0; first + static_cast<std::size_t>(mesh.faceCounts[face]) <= corner; ++face)
    first += static_cast<std::size_t>(mesh.faceCounts[face]);
  return objFaceLine(text, face);
}

// Absolute indices against the whole file's counts; normals first, as the one-pass read always did.
bool checkFaceRanges(std::string_view text, const std::string& name, const ObjMesh& mesh, std::size_t normalCount,
                     const ObjPieceOutcome& normals, std::string& error) {
  const auto fail = [&](std::size_t line, const IndexKind& kind, long long index, std::size_t count) {
    error = name + ":" + std::to_string(line) + ": " + kind.label + " " + std::to_string(index) + " out of range (" +
            kind.count(count) + ")";
    return false;
  };
  if (normals.highestNormal >= 0 && static_cast<std::size_t>(normals.highestNormal) >= normalCount)
    return fail(normals.highestNormalLine, kNormalIndex, normals.highestNormal + 1LL, normalCount);
  const std::size_t vertices = mesh.positions.size() / 3;
  const std::size_t uvs = mesh.u.size();
  for (std::size_t k = 0; k < mesh.faceVertices.size(); ++k) {
    const std::int32_t vertex = mesh.faceVertices[k];
    const std::int32_t uv = mesh.faceUvs[k];
    const bool vertexBad = static_cast<std::size_t>(vertex) >= vertices;
    if (!vertexBad && (uv < 0 || static_cast<std::size_t>(uv) < uvs)) continue;
    return fail(lineOfCorner(text, mesh, k), vertexBad ? kVertexIndex : kUvIndex, (vertexBad ? vertex : uv) + 1LL,
                vertexBad ? vertices : uvs);
  }
  return true;
}

struct ObjRead {
  bool keepSpans = true;
  bool layout = false;
  bool positionsOnly = false;
  std::size_t pieces = 0;
};

// The pieces' first bad line, or the highest normal index any names and the last line naming it.
bool firstFailure(std::vector<ObjPieceOutcome>& outcomes, ObjPieceOutcome& normals, std::string& error) {
  for (ObjPieceOutcome& outcome : outcomes) {
    if (!outcome.ok) {
      error = std::move(outcome.error);
      return true;
    }
    if (outcome.highestNormal >= 0 && outcome.highestNormal >= normals.highestNormal) {
      normals.highestNormal = outcome.highestNormal;
      normals.highestNormalLine = outcome.highestNormalLine;
    }
  }
  return false;
}

bool parseText(std::string_view text, const std::string& name, const ObjRead& read, ObjMesh& mesh, std::string& error) {
  const std::vector<TextPiece> pieces =
      cutAtLineEnds(text, objFirstLineStart(text), pieceCount(text.size(), read.pieces));
  std::vector<ObjPieceCounts> counts(pieces.size());
  runPieces(pieces.size(), [&](std::size_t k) { counts[k] = countObjPiece(text, pieces[k]); });
  std::vector<ObjPieceStart> starts(pieces.size());
  ObjPieceCounts total;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    starts[k] = {total.lines, total.vertices, total.uvs, total.normals};
    total.lines += counts[k].lines;
    total.vertices += counts[k].vertices;
    total.uvs += counts[k].uvs;
    total.normals += counts[k].normals;
    total.faces += counts[k].faces;
  }
  // The first piece is sized for the whole file, so that the others join it without growing it.
  const ObjPieceOptions options{read.keepSpans, read.layout || read.positionsOnly, read.positionsOnly};
  std::vector<ObjMesh> meshes(pieces.size());
  std::vector<ObjPieceOutcome> outcomes(pieces.size());
  runPieces(pieces.size(), [&](std::size_t k) {
    outcomes[k] = parseObjPiece(text, name, pieces[k], starts[k], k == 0 ? total : counts[k], options, meshes[k]);
  });
  ObjPieceOutcome normals;
  if (firstFailure(outcomes, normals, error)) return false;
  ObjMesh parsed = joinObjPieces(meshes);
  if (read.layout || read.positionsOnly) {
    parsed.layout = layoutOf(text, parsed.vertexLineSpans);
    if (!read.keepSpans) std::vector<VertexLineSpan>().swap(parsed.vertexLineSpans);
  }
  if (parsed.positions.empty()) {
    error = name + ": no vertices (no v lines)";
    return false;
  }
  if (!read.positionsOnly && !checkFaceRanges(text, name, parsed, total.normals, normals, error)) return false;
  mesh = std::move(parsed);
  return true;
}

}  // namespace

bool parseObj(FileText text, const std::string& name, ObjMesh& mesh, std::string& error, ObjReadOptions options) {
  if (!checkNoNulBytes(text.view(), name, error)) return false;
  ObjMesh parsed;
  if (!parseText(text.view(), name, {options.keepText, options.layout, false, options.pieces}, parsed, error))
    return false;
  if (options.keepText) parsed.text = std::move(text);
  mesh = std::move(parsed);
  return true;
}

bool parseObj(const std::string& text, const std::string& name, ObjMesh& mesh, std::string& error,
              ObjReadOptions options) {
  return parseObj(FileText(text), name, mesh, error, options);
}

bool readObj(const std::string& path, ObjMesh& mesh, std::string& error, ObjReadOptions options,
             std::uint64_t maxBytes) {
  FileText text;
  if (!readFile(path, text, error, maxBytes)) return false;
  return parseObj(std::move(text), path, mesh, error, options);
}

bool readObjPositions(const std::string& path, const ObjLayout& layout, FileText& buffer,
                      std::vector<double>& positions, std::size_t pieces, std::uint64_t maxBytes) {
  std::string error;
  if (!readFile(path, buffer, error, maxBytes) || !checkNoNulBytes(buffer.view(), path, error)) return false;
  ObjMesh parsed;
  if (!parseText(buffer.view(), path, {false, true, true, pieces}, parsed, error) || !(parsed.layout == layout))
    return false;
  positions = std::move(parsed.positions);
  return true;
}

}  // namespace quil::io
