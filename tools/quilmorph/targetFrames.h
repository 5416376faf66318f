#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "binding/fileText.h"
#include "binding/objMesh.h"
#include "common/mesh.h"

/// The TARGET frames after the first of a sequence. A frame with the first frame's layout (every byte but
/// its vertices' x y z the same) gets the first frame's faces and UVs and has only its v lines parsed;
/// any other frame is read whole, as the first was.
class TargetFrames {
 public:
  /// @param[in] layout  the first frame's layout
  /// @param[in] first   the first frame as handed to the host; its lists but the points are kept
  /// @param[in] prePath  PRE's file, whose faces the first frame has: a frame read whole must have them too
  /// @param[in] maxInputSize  the most a frame's file may hold
  TargetFrames(const quil::io::ObjLayout& layout, const quil::Mesh& first, std::string prePath,
               std::uint64_t maxInputSize);

  /// Reads one frame.
  /// @param[in]  path         the frame's file
  /// @param[out] mesh         the frame as the host takes it
  /// @param[out] vertexCount  its number of vertices
  /// @param[out] error        the reason on failure
  /// @return true on success
  bool read(const std::string& path, quil::Mesh& mesh, std::size_t& vertexCount, std::string& error);

 private:
  quil::io::ObjLayout layout_;
  std::string prePath_;
  std::uint64_t maxInputSize_;
  quil::Mesh topology_;
  quil::io::FileText buffer_;
};
