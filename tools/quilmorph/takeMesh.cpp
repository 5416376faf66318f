#include "tools/quilmorph/takeMesh.h"

#include <utility>

quil::Mesh takeMesh(quil::io::ObjMesh& mesh) {
  quil::Mesh taken = std::move(static_cast<quil::Mesh&>(mesh));
  // The host makes a UV set of any corner list: the reader's -1 at every corner would be one without UVs.
  if (taken.u.empty()) std::vector<std::int32_t>().swap(taken.faceUvs);
  // A moved-from list is left empty in practice but not by promise; what stays must hold nothing.
  static_cast<quil::Mesh&>(mesh) = quil::Mesh();
  return taken;
}
