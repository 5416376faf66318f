#include "tools/io/objJoin.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>

#include "binding/runPieces.h"

namespace quil::io {

namespace {

// Appends every later piece's share of one list to whole's.
template <class Holder, class T>
void joinList(std::vector<T> Holder::*list, ObjMesh& whole, std::vector<ObjMesh>& pieces) {
  std::vector<T>& joined = whole.*list;
  std::size_t size = joined.size();
  for (std::size_t k = 1; k < pieces.size(); ++k) size += (pieces[k].*list).size();
  joined.reserve(size);
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    std::vector<T>& share = pieces[k].*list;
    joined.insert(joined.end(), share.begin(), share.end());
    std::vector<T>().swap(share);  // each share goes once copied, so that the whole and its shares are not all held
  }
}

// A corner's normal sits where its vertex does; a piece without normals gives its corners -1.
// corners: each piece's corner count, taken before the corner lists are joined and freed.
void joinNormals(ObjMesh& whole, const std::vector<std::size_t>& corners, std::vector<ObjMesh>& pieces) {
  std::vector<std::int32_t>& joined = whole.faceNormals;
  std::size_t size = 0;
  for (const std::size_t count : corners) size += count;
  joined.reserve(size);
  joined.resize(corners.front(), -1);
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    std::vector<std::int32_t>& share = pieces[k].faceNormals;
    if (share.empty())
      joined.resize(joined.size() + corners[k], -1);
    else
      joined.insert(joined.end(), share.begin(), share.end());
    std::vector<std::int32_t>().swap(share);
  }
}

}  // namespace

ObjMesh joinObjPieces(std::vector<ObjMesh>& pieces) {
  ObjMesh whole = std::move(pieces.front());
  if (pieces.size() == 1) return whole;
  std::vector<std::size_t> corners(pieces.size(), whole.faceVertices.size());
  for (std::size_t k = 1; k < pieces.size(); ++k) corners[k] = pieces[k].faceVertices.size();
  const bool normals =
      !whole.faceNormals.empty() ||
      std::any_of(pieces.begin() + 1, pieces.end(), [](const ObjMesh& piece) { return !piece.faceNormals.empty(); });
  // One list a thread: a list's first touch of its memory is what costs, and one thread does it at a time.
  const std::function<void()> lists[] = {
      [&] { joinList(&ObjMesh::positions, whole, pieces); },
      [&] { joinList(&ObjMesh::u, whole, pieces); },
      [&] { joinList(&ObjMesh::v, whole, pieces); },
      [&] { joinList(&ObjMesh::faceCounts, whole, pieces); },
      [&] { joinList(&ObjMesh::faceVertices, whole, pieces); },
      [&] { joinList(&ObjMesh::faceUvs, whole, pieces); },
      [&] { joinList(&ObjMesh::vertexLineSpans, whole, pieces); },
      [&] { joinList(&ObjMesh::normalLineSpans, whole, pieces); },
      [&] { joinList(&ObjMesh::mtllibSpans, whole, pieces); },
      [&] {
        if (normals) joinNormals(whole, corners, pieces);
      },
  };
  runPieces(std::size(lists), [&](std::size_t k) { lists[k](); });
  for (std::size_t k = 1; k < pieces.size(); ++k) pieces[k] = ObjMesh();
  return whole;
}

}  // namespace quil::io
