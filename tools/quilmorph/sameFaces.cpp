/*
 * Compares the face lists of two meshes and words the first difference for the user. The
 * comparison works on the lists in memory; the files are read again only after a difference is
 * found, to turn a face index into a line number.
 */
#include "tools/quilmorph/sameFaces.h"

#include <algorithm>
#include <cstddef>

#include "binding/readFile.h"
#include "tools/io/objFaceLine.h"

namespace {

// "<path>:<line>", or "<path> (face N)" when the file cannot be read again (a pipe).
std::string placeOf(const std::string& path, std::size_t face, std::uint64_t maxBytes) {
  std::string text, ignored;
  // A failed read and a line of 0 both fall back to the face number. Indices start at 0 but are
  // shown from 1, so index 4 reads "(face 5)".
  const std::size_t line = quil::io::readFile(path, text, ignored, maxBytes) ? quil::io::objFaceLine(text, face) : 0;
  return line > 0 ? path + ":" + std::to_string(line) : path + " (face " + std::to_string(face + 1) + ")";
}

// The first face whose vertex list differs, or the face count of the shorter when one list of faces
// starts the other.
std::size_t firstDifferentFace(const FaceLists& a, const FaceLists& b) {
  const std::size_t faces = std::min(a.counts.size(), b.counts.size());
  // Where the current face starts in vertices: counts 4, 3, 4 start at 0, 4 and 7. One offset
  // serves both meshes because all earlier counts were equal.
  std::size_t corner = 0;
  for (std::size_t face = 0; face < faces; ++face) {
    const auto n = static_cast<std::size_t>(a.counts[face]);
    // The counts are compared first, so std::equal runs only when both faces have n corners. Each
    // vertices list must hold as many entries as its counts add up to.
    if (a.counts[face] != b.counts[face] ||
        !std::equal(a.vertices.begin() + corner, a.vertices.begin() + corner + n, b.vertices.begin() + corner))
      return face;
    corner += n;
  }
  return faces;
}

}  // namespace

bool checkSameFaces(const FaceLists& pre, const std::string& prePath, const FaceLists& target,
                    const std::string& targetPath, std::uint64_t maxBytes, std::string& error) {
  const std::size_t face = firstDifferentFace(pre, target);
  if (face == pre.counts.size() && face == target.counts.size()) return true;
  const std::string why = "; TARGET must be PRE in another pose (the same faces, in the same order)";
  // One list starts the other: with 10 faces in PRE and 12 in TARGET, face is 10, which is both
  // the shorter count and the index of TARGET's first extra face.
  if (face == pre.counts.size() || face == target.counts.size()) {
    const bool preShorter = face == pre.counts.size();
    error = (preShorter ? targetPath : prePath) + " has " +
            std::to_string(preShorter ? target.counts.size() : pre.counts.size()) + " faces but " +
            (preShorter ? prePath : targetPath) + " has " + std::to_string(face) + "; the first one more is at " +
            placeOf(preShorter ? targetPath : prePath, face, maxBytes) + why;
    return false;
  }
  error = "face " + std::to_string(face + 1) + " differs: " + placeOf(targetPath, face, maxBytes) +
          " lists other vertices than " + placeOf(prePath, face, maxBytes) + why;
  return false;
}
