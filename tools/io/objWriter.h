#pragma once

#include <string>
#include <vector>

#include "io/objMesh.h"

namespace quil::io {

/// The text of base with only the x y z of each `v` line replaced, as shortest round-trip decimals.
/// Every other byte (other tokens of the v lines, every other line, the line ends) is kept as it was.
/// @param[in] base       mesh read by readObj or parseObj
/// @param[in] positions  #V by 3 list of new vertex positions
/// @return the new file text; empty when positions does not hold 3 values per vertex of base
std::string writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions);

}  // namespace quil::io
