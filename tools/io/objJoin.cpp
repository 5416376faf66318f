#include "io/objJoin.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "io/runPieces.h"

namespace quil::io {

namespace {

// One list of the mesh: where each piece's part goes in the whole.
template <class T>
class ListJoin {
 public:
  explicit ListJoin(std::vector<T> ObjMesh::*list) : list_(list) {}

  // Sized once, so that the copies can run side by side.
  void grow(ObjMesh& whole, const std::vector<ObjMesh>& pieces) {
    offsets_.assign(pieces.size(), 0);
    std::size_t size = (whole.*list_).size();
    for (std::size_t k = 1; k < pieces.size(); ++k) {
      offsets_[k] = size;
      size += (pieces[k].*list_).size();
    }
    (whole.*list_).resize(size);
  }
  void copy(ObjMesh& whole, const ObjMesh& piece, std::size_t k) const {
    const std::vector<T>& part = piece.*list_;
    std::copy(part.begin(), part.end(), (whole.*list_).begin() + static_cast<std::ptrdiff_t>(offsets_[k]));
  }
  std::size_t offset(std::size_t k) const { return offsets_[k]; }

 private:
  std::vector<T> ObjMesh::*list_;
  std::vector<std::size_t> offsets_;
};

}  // namespace

ObjMesh joinObjPieces(std::vector<ObjMesh>& pieces) {
  ObjMesh whole = std::move(pieces.front());
  if (pieces.size() == 1) return whole;
  ListJoin<double> positions(&ObjMesh::positions);
  ListJoin<float> uvs(&ObjMesh::uvs);
  ListJoin<std::int32_t> faceCounts(&ObjMesh::faceCounts);
  ListJoin<std::int32_t> faceVertices(&ObjMesh::faceVertices);
  ListJoin<std::int32_t> faceUvs(&ObjMesh::faceUvs);
  ListJoin<VertexLineSpan> vertexSpans(&ObjMesh::vertexLineSpans);
  ListJoin<VertexLineSpan> normalSpans(&ObjMesh::normalLineSpans);
  ListJoin<VertexLineSpan> mtllibSpans(&ObjMesh::mtllibSpans);
  positions.grow(whole, pieces);
  uvs.grow(whole, pieces);
  faceCounts.grow(whole, pieces);
  faceVertices.grow(whole, pieces);
  faceUvs.grow(whole, pieces);
  vertexSpans.grow(whole, pieces);
  normalSpans.grow(whole, pieces);
  mtllibSpans.grow(whole, pieces);
  // A corner's normal sits where its vertex does; the first piece's lists are in whole by now.
  const bool normals =
      !whole.faceNormals.empty() ||
      std::any_of(pieces.begin() + 1, pieces.end(), [](const ObjMesh& piece) { return !piece.faceNormals.empty(); });
  if (normals) whole.faceNormals.resize(whole.faceVertices.size(), -1);
  runPieces(pieces.size() - 1, [&](std::size_t task) {
    const std::size_t k = task + 1;
    ObjMesh& piece = pieces[k];
    positions.copy(whole, piece, k);
    uvs.copy(whole, piece, k);
    faceCounts.copy(whole, piece, k);
    faceVertices.copy(whole, piece, k);
    faceUvs.copy(whole, piece, k);
    vertexSpans.copy(whole, piece, k);
    normalSpans.copy(whole, piece, k);
    mtllibSpans.copy(whole, piece, k);
    if (!piece.faceNormals.empty()) {
      std::copy(piece.faceNormals.begin(), piece.faceNormals.end(),
                whole.faceNormals.begin() + static_cast<std::ptrdiff_t>(faceVertices.offset(k)));
    }
    piece = ObjMesh();
  });
  return whole;
}

}  // namespace quil::io
