#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "binding/fileText.h"
#include "binding/objMesh.h"
#include "binding/readFile.h"

namespace quil::io {

/// What a read keeps beyond the mesh's lists.
struct ObjReadOptions {
  /// the text and where each vertex's x y z sit in it, which writing the mesh back needs
  bool keepText = true;
  /// ObjMesh::layout, which later frames of a sequence are compared with
  bool layout = false;
  /// how many pieces the text is cut into, each read on its own thread; 0: by its size and the cores
  std::size_t pieces = 0;
};

/// Reads an OBJ file: vertices, texture coordinates and faces; every other line is kept in the text only.
/// @param[in]  path      file to read
/// @param[out] mesh      the mesh, replaced on success
/// @param[out] error     "<path>:<line>: <reason>" or "<path>: <reason>" on failure
/// @param[in]  options   what to keep besides the lists
/// @param[in]  maxBytes  the most the file may hold, as readFile takes it
/// @return true on success
bool readObj(const std::string& path, ObjMesh& mesh, std::string& error, ObjReadOptions options = {},
             std::uint64_t maxBytes = kDefaultMaxInputSize);

/// Parses OBJ text already in memory; a line holding NUL bytes is refused.
/// @param[in]  text     the file's bytes; moved into mesh.text unless options say not to keep it
/// @param[in]  name     file name used in error messages
/// @param[out] mesh     the mesh, replaced on success
/// @param[out] error    "<name>:<line>: <reason>" or "<name>: <reason>" on failure
/// @param[in]  options  what to keep besides the lists
/// @return true on success
bool parseObj(FileText text, const std::string& name, ObjMesh& mesh, std::string& error, ObjReadOptions options = {});
bool parseObj(const std::string& text, const std::string& name, ObjMesh& mesh, std::string& error,
              ObjReadOptions options = {});

/// Reads only the positions of an OBJ file expected to have a known layout: the frames of a sequence,
/// whose faces and texture coordinates must stay those of the first. Nothing but the v lines is parsed.
/// @param[in]     path       file to read
/// @param[in]     layout     the layout the file must have
/// @param[in,out] buffer     holds the file's text while it is parsed; its memory is reused from call to call
/// @param[out]    positions  #V by 3 list of vertex positions, on success
/// @param[in]     pieces     how many pieces the text is cut into, as ObjReadOptions::pieces
/// @param[in]     maxBytes   the most the file may hold, as readFile takes it
/// @return true when the file was read and has that layout; false on any other outcome (the file cannot be
///         read, a v line is bad, the layout differs): then readObj tells what the file holds or what is wrong
bool readObjPositions(const std::string& path, const ObjLayout& layout, FileText& buffer,
                      std::vector<double>& positions, std::size_t pieces = 0,
                      std::uint64_t maxBytes = kDefaultMaxInputSize);

}  // namespace quil::io
