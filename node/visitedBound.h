#pragma once
#include <maya/MItGeometry.h>

/// One past the largest geometry index the iterator visits (a deformer's set may hold only some
/// points); leaves the iterator reset.
inline unsigned int visitedBound(MItGeometry& iter) {
  unsigned int bound = 0;
  for (iter.reset(); !iter.isDone(); iter.next()) {
    const int i = iter.index();
    if (i >= 0 && static_cast<unsigned int>(i) >= bound) bound = static_cast<unsigned int>(i) + 1;
  }
  iter.reset();
  return bound;
}
