#include "tools/quilmorph/nodeBinding.h"

#include <cstddef>

quil::io::StoredBinding readStoredBinding(quilhost::Session& session, const MObject& node, uint32_t baseCount,
                                          uint32_t targetCount) {
  // One array at a time: the six together would be three times the binding's own size.
  quil::io::StoredPointsBuilder builder(baseCount, targetCount);
  for (size_t k = 0; k < quil::io::kStoredArrayNames.size(); ++k) {
    quil::io::StoredArray array;
    session.getArray(node, quil::io::kStoredArrayNames[k], array.logical, array.values);
    builder.add(k, array);
  }
  quil::io::StoredBinding b;
  b.targetCount = targetCount;
  b.points = builder.finish();
  return b;
}

bool writeStoredBinding(quilhost::Session& session, const MObject& node,
                        const std::vector<quil::Correspondence>& points) {
  // One array at a time, as they are read back.
  quil::io::StoredArray array;
  for (size_t k = 0; k < quil::io::kStoredArrayNames.size(); ++k) {
    quil::io::storedArrayFromPoints(points, k, array);
    if (!session.setArray(node, quil::io::kStoredArrayNames[k], array.logical, array.values)) return false;
  }
  return true;
}
