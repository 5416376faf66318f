/*
 * Turns a mesh's flat face lists into corner spans with checked indices. One walk over the counts
 * finds where each face starts, and the per-corner UV lookup settles whether the face has UVs
 * throughout.
 */
#include "bind/meshFaces.h"

#include <cmath>

namespace quil::bind::detail {

namespace {

std::size_t uvCount(const Mesh& mesh) { return mesh.u.size() < mesh.v.size() ? mesh.u.size() : mesh.v.size(); }

}  // namespace

std::int32_t cornerUv(const Mesh& mesh, std::size_t corner) {
  if (corner >= mesh.faceUvs.size()) {
    return -1;
  }
  const std::int32_t uv = mesh.faceUvs[corner];
  if (uv < 0 || static_cast<std::size_t>(uv) >= uvCount(mesh)) {
    return -1;
  }
  if (!std::isfinite(mesh.u[uv]) || !std::isfinite(mesh.v[uv])) {
    return -1;
  }
  return uv;
}

std::vector<FaceSpan> usableFaces(const Mesh& mesh) {
  std::vector<FaceSpan> faces;
  faces.reserve(mesh.faceCounts.size());
  const std::size_t vertices = mesh.vertexCount();
  const std::size_t uvs = uvCount(mesh);
  std::size_t first = 0;
  for (std::size_t f = 0; f < mesh.faceCounts.size(); ++f) {
    const std::int32_t count = mesh.faceCounts[f];
    if (count < 0) {
      continue;
    }
    // The start never passes the list's end, so this unsigned subtraction cannot wrap.
    if (static_cast<std::size_t>(count) > mesh.faceVertices.size() - first) {
      break;
    }
    FaceSpan span{static_cast<std::int32_t>(f), first, count, true};
    // Moves on before the face can be rejected, so later faces stay aligned: counts 4, 2, 3 start
    // at 0, 4, 6 though the 2 is dropped.
    first += static_cast<std::size_t>(count);
    if (count < 3) {
      continue;
    }
    bool valid = true;
    for (std::size_t k = span.first; k < first && valid; ++k) {
      const std::int32_t vertex = mesh.faceVertices[k];
      valid = vertex >= 0 && static_cast<std::size_t>(vertex) < vertices;
      // A UV index of -1 or a non-finite UV only clears hasUvs; an index past the UVs drops the
      // face.
      if (k < mesh.faceUvs.size()) {
        const std::int32_t uv = mesh.faceUvs[k];
        valid = valid && uv >= -1 && (uv == -1 || static_cast<std::size_t>(uv) < uvs);
      }
      if (cornerUv(mesh, k) < 0) {
        span.hasUvs = false;
      }
    }
    if (valid) {
      faces.push_back(span);
    }
  }
  return faces;
}

}  // namespace quil::bind::detail
