#include "nodeBinding.h"

#include <cstddef>

quil::io::StoredBinding readStoredBinding(quilhost::Session& session, const MObject& node, uint32_t baseCount,
                                          uint32_t targetCount) {
  quil::io::StoredArrays arrays;
  for (size_t k = 0; k < arrays.size(); ++k) {
    session.getArray(node, quil::io::kStoredArrayNames[k], arrays[k].logical, arrays[k].values);
  }
  quil::io::StoredBinding b;
  b.targetCount = targetCount;
  b.points = quil::io::pointsFromStoredArrays(arrays, baseCount, targetCount);
  return b;
}

void restoreStoredBinding(quilhost::Session& session, const MObject& node, const quil::io::StoredBinding& b) {
  quil::io::StoredArrays arrays;
  quil::io::storedArraysFromPoints(b.points, arrays);
  for (size_t k = 0; k < arrays.size(); ++k) {
    session.setArray(node, quil::io::kStoredArrayNames[k], arrays[k].logical, arrays[k].values);
  }
}
