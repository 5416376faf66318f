// Search floor: the file floor plus, for every BASE vertex, the 50 nearest TARGET vertices in UV space
// found by a plain float grid; OUT moves each BASE vertex by its nearest TARGET vertex's change.
#include <cstddef>
#include <vector>

#include "bench/floor/floorArgs.h"
#include "bench/floor/floorGrid.h"
#include "bench/floor/floorObj.h"

int main(int argc, char** argv) {
  const floorobj::Args a = floorobj::parseArgs(argc, argv);
  if (a.sequence) floorobj::die("the search floor takes no frame range");
  const floorobj::Inputs in = floorobj::readInputs(a.base, a.pre, a.target);
  const std::vector<float> targetUv =
      floorgrid::vertexUvs(in.target.vertexCount(), in.target.uvs, in.target.faceVertices, in.target.faceUvs);
  const std::vector<float> baseUv =
      floorgrid::vertexUvs(in.base.vertexCount(), in.base.uvs, in.base.faceVertices, in.base.faceUvs);
  const floorgrid::Grid grid(targetUv);
  std::vector<double> out = in.base.positions;
  std::vector<floorgrid::Neighbour> found;
  for (std::size_t v = 0; v < in.base.vertexCount(); ++v) {
    grid.nearest(baseUv[2 * v], baseUv[2 * v + 1], 50, found);
    if (found.empty()) continue;
    const auto t = static_cast<std::size_t>(found.front().index);
    for (std::size_t axis = 0; axis < 3; ++axis)
      out[3 * v + axis] += in.target.positions[3 * t + axis] - in.pre.positions[3 * t + axis];
  }
  floorobj::writeObj(a.out, in.baseText.view(), out);
  return 0;
}
