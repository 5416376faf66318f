/*
 * Writes each frame's OBJ text from the base mesh's text and the new positions. The constructor
 * does the work shared by all frames: it takes the normal faces and finds the base folder. write()
 * then recomputes normals into a reused buffer, adapts the mtllib names to the output folder and
 * passes the changes to writeObj().
 */
#include "tools/quilmorph/outWriter.h"

#include <sys/stat.h>

#include <system_error>

#include "tools/io/mtllibNames.h"

namespace {

// The folder of path, absolute and with symbolic links resolved; none when it cannot be found.
std::optional<std::filesystem::path> folderOf(const std::string& path) {
  std::error_code ec;
  // A bare "a.obj" has an empty parent path, which canonical() cannot resolve, so the path is made
  // absolute first.
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return std::nullopt;
  std::filesystem::path folder = std::filesystem::canonical(absolute.parent_path(), ec);
  if (ec) return std::nullopt;
  return folder;
}

}  // namespace

OutWriter::OutWriter(quil::io::ObjMesh& base, const std::string& basePath, NormalsMode normals)
    : base_(base), recompute_(normals == NormalsMode::recompute && !base.faceNormals.empty()) {
  if (recompute_) faces_ = quil::io::takeNormalFaces(base);
  std::vector<std::int32_t>().swap(base.faceNormals);  // kept normals need none
  struct stat st;
  // A pipe's folder is not where its names were meant from.
  if (stat(basePath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) baseFolder_ = folderOf(basePath);
}

bool OutWriter::write(const std::vector<double>& points, const std::string& outPath, const quil::io::ChunkSink& sink,
                      unsigned threads) {
  // The line spans give the vertex count here, since they remain after the host has taken the
  // position list.
  if (points.size() != base_.vertexLineSpans.size() * 3) return false;
  if (recompute_) quil::io::recomputeNormals(faces_, points, normals_);
  std::vector<quil::io::TextReplacement> names;
  if (baseFolder_ && !base_.mtllibSpans.empty()) {
    // If the output folder cannot be resolved, the list stays empty and no name is replaced.
    if (const auto outFolder = folderOf(outPath)) names = quil::io::mtllibReplacements(base_, *baseFolder_, *outFolder);
  }
  quil::io::ObjChanges changes{.positions = points, .normals = {}, .replacements = names};
  if (recompute_) changes.normals = normals_;
  return quil::io::writeObj(base_, changes, sink, threads);
}
