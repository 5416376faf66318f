#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "binding/objMesh.h"
#include "tools/io/objNormals.h"
#include "tools/io/objWriter.h"
#include "tools/quilmorph/deformOptions.h"

/// Writes OUT, frame after frame: BASE's text with the frame's positions, the normals recomputed from
/// them (unless they are kept), and mtllib lines that name, from OUT's folder, the files they name from
/// BASE's.
class OutWriter {
 public:
  /// @param[in,out] base      BASE as read, before the host takes its lists; its faceNormals are taken.
  ///                          It must outlive this writer.
  /// @param[in]     basePath  where it was read from
  /// @param[in]     normals   what OUT's vn lines hold
  OutWriter(quil::io::ObjMesh& base, const std::string& basePath, NormalsMode normals);

  /// Hands OUT's text to sink, as quil::io::writeObj does.
  /// @param[in] points   #V by 3 list of the frame's positions
  /// @param[in] outPath  where this frame's OUT goes
  bool write(const std::vector<double>& points, const std::string& outPath, const quil::io::ChunkSink& sink,
             unsigned threads);

 private:
  const quil::io::ObjMesh& base_;
  bool recompute_;
  quil::io::NormalFaces faces_;
  std::vector<double> normals_;  // the frame's, reused from frame to frame
  // none when BASE is not a regular file (a pipe): its mtllib names are then kept
  std::optional<std::filesystem::path> baseFolder_;
};
