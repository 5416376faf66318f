#include "node/vertexUvIndex.h"

#include <maya/MItMeshVertex.h>

int buildVertexUvIndex(const MObject& mesh, const MString& uvSet, MIntArray& table) {
  table.clear();
  int missing = -1;
  MIntArray uvIndices;
  MObject meshObject(mesh);  // the iterator takes a non-const handle
  MItMeshVertex vertex(meshObject);
  for (; !vertex.isDone(); vertex.next()) {
    vertex.getUVIndices(uvIndices, &uvSet);
    if (uvIndices.length() == 0) {
      // Keep the table aligned with the vertices; the caller refuses the mesh.
      if (missing < 0) missing = static_cast<int>(table.length());
      table.append(-1);
      continue;
    }
    table.append(uvIndices[0]);
  }
  return missing;
}
