#pragma once

#include <vector>

#include "binding/objMesh.h"

namespace quil::io {

/// Joins the lists of an OBJ text's pieces, read one piece each: every later piece's lists are appended to
/// the first's in text order (on several threads) and freed. A piece whose corners name no normal has no
/// faceNormals; where another piece's corners do, its corners get -1, as a one-piece read gives them.
/// @param[in,out] pieces  the pieces' meshes in text order, at least one; emptied
/// @return the mesh of the whole text, without its text
ObjMesh joinObjPieces(std::vector<ObjMesh>& pieces);

}  // namespace quil::io
