#include "tools/quilmorph/targetFrames.h"

#include "tools/io/objReader.h"
#include "tools/quilmorph/takeMesh.h"
#include "tools/quilmorph/sameFaces.h"

#include <utility>

TargetFrames::TargetFrames(const quil::io::ObjLayout& layout, const quil::Mesh& first, std::string prePath,
                           std::uint64_t maxInputSize)
    : layout_(layout), prePath_(std::move(prePath)), maxInputSize_(maxInputSize) {
  topology_.faceCounts = first.faceCounts;
  topology_.faceVertices = first.faceVertices;
  topology_.uvSetName = first.uvSetName;
  topology_.u = first.u;
  topology_.v = first.v;
  topology_.faceUvs = first.faceUvs;
}

bool TargetFrames::read(const std::string& path, quil::Mesh& mesh, std::size_t& vertexCount, std::string& error) {
  std::vector<double> positions;
  if (quil::io::readObjPositions(path, layout_, buffer_, positions, 0, maxInputSize_)) {
    mesh = topology_;
    mesh.positions = std::move(positions);
    vertexCount = mesh.vertexCount();
    return true;
  }
  // Another layout, or something wrong: the whole read says which.
  quil::io::ObjMesh whole;
  if (!quil::io::readObj(path, whole, error, {.keepText = false, .layout = false}, maxInputSize_)) return false;
  if (!checkSameFaces({topology_.faceCounts, topology_.faceVertices}, prePath_, {whole.faceCounts, whole.faceVertices},
                      path, maxInputSize_, error))
    return false;
  vertexCount = whole.vertexCount();
  mesh = takeMesh(whole);
  return true;
}
