// File floor: read BASE, PRE and TARGET exactly on one thread, write OUT (BASE's positions) in shortest
// form. With a frame range, every later frame reads only its TARGET and writes its OUT.
#include "bench/floor/floorArgs.h"
#include "bench/floor/floorObj.h"

int main(int argc, char** argv) {
  const floorobj::Args a = floorobj::parseArgs(argc, argv);
  const floorobj::Inputs in =
      floorobj::readInputs(a.base, a.pre, a.sequence ? floorobj::framePath(a.target, a.first) : a.target);
  if (!a.sequence) {
    floorobj::writeObj(a.out, in.baseText.view(), in.base.positions);
    return 0;
  }
  for (int frame = a.first; frame <= a.last; ++frame) {
    if (frame != a.first) {
      const floorobj::Mesh target = floorobj::parse(floorobj::readAll(floorobj::framePath(a.target, frame)).view());
      if (target.vertexCount() != in.target.vertexCount()) floorobj::die("frame of another size");
    }
    floorobj::writeObj(floorobj::framePath(a.out, frame), in.baseText.view(), in.base.positions);
  }
  return 0;
}
