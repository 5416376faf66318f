#include "io/objJoin.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>

#include "io/runPieces.h"

namespace quil::io {

namespace {

// Appends every later piece's part of one list to whole's.
template <class T>
void joinList(std::vector<T> ObjMesh::*list, ObjMesh& whole, const std::vector<ObjMesh>& pieces) {
  std::vector<T>& joined = whole.*list;
  std::size_t size = joined.size();
  for (std::size_t k = 1; k < pieces.size(); ++k) size += (pieces[k].*list).size();
  joined.reserve(size);
  for (std::size_t k = 1; k < pieces.size(); ++k)
    joined.insert(joined.end(), (pieces[k].*list).begin(), (pieces[k].*list).end());
}

// A corner's normal sits where its vertex does; a piece without normals gives its corners -1.
void joinNormals(ObjMesh& whole, std::size_t firstCorners, const std::vector<ObjMesh>& pieces) {
  std::vector<std::int32_t>& joined = whole.faceNormals;
  std::size_t size = firstCorners;
  for (std::size_t k = 1; k < pieces.size(); ++k) size += pieces[k].faceVertices.size();
  joined.reserve(size);
  joined.resize(firstCorners, -1);
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    const std::vector<std::int32_t>& part = pieces[k].faceNormals;
    if (part.empty())
      joined.resize(joined.size() + pieces[k].faceVertices.size(), -1);
    else
      joined.insert(joined.end(), part.begin(), part.end());
  }
}

}  // namespace

ObjMesh joinObjPieces(std::vector<ObjMesh>& pieces) {
  ObjMesh whole = std::move(pieces.front());
  if (pieces.size() == 1) return whole;
  const std::size_t firstCorners = whole.faceVertices.size();
  const bool normals =
      !whole.faceNormals.empty() ||
      std::any_of(pieces.begin() + 1, pieces.end(), [](const ObjMesh& piece) { return !piece.faceNormals.empty(); });
  // One list a thread: a list's first touch of its memory is what costs, and one thread does it at a time.
  const std::function<void()> lists[] = {
      [&] { joinList(&ObjMesh::positions, whole, pieces); },
      [&] { joinList(&ObjMesh::uvs, whole, pieces); },
      [&] { joinList(&ObjMesh::faceCounts, whole, pieces); },
      [&] { joinList(&ObjMesh::faceVertices, whole, pieces); },
      [&] { joinList(&ObjMesh::faceUvs, whole, pieces); },
      [&] { joinList(&ObjMesh::vertexLineSpans, whole, pieces); },
      [&] { joinList(&ObjMesh::normalLineSpans, whole, pieces); },
      [&] { joinList(&ObjMesh::mtllibSpans, whole, pieces); },
      [&] {
        if (normals) joinNormals(whole, firstCorners, pieces);
      },
  };
  runPieces(std::size(lists), [&](std::size_t k) { lists[k](); });
  for (std::size_t k = 1; k < pieces.size(); ++k) pieces[k] = ObjMesh();
  return whole;
}

}  // namespace quil::io
