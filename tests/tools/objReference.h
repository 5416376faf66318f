#pragma once
// The line-by-line OBJ reader and writer the fast ones replaced, as a reference for differential tests.
#include <cstdint>
#include <string>
#include <vector>

#include "binding/objMesh.h"

namespace objreference {

struct Mesh {
  std::vector<double> positions;
  std::vector<float> uvs;
  std::vector<std::int32_t> faceCounts;
  std::vector<std::int32_t> faceVertices;
  std::vector<std::int32_t> faceUvs;
  std::string text;
  std::vector<quil::io::VertexLineSpan> vertexLineSpans;
  std::vector<quil::io::VertexLineSpan> normalLineSpans;
  std::vector<std::int32_t> faceNormals;
  std::vector<quil::io::VertexLineSpan> mtllibSpans;
  std::size_t vertexCount() const { return positions.size() / 3; }
};

bool parse(std::string text, const std::string& name, Mesh& mesh, std::string& error);
std::string writeWithPositions(const Mesh& base, const std::vector<double>& positions);

}  // namespace objreference
