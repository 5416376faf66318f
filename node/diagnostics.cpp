/*
 * Reports problems and one sample binding in text. One function prints an error line to standard
 * error and then has the host describe the status. The other builds a single message for the host
 * from the entries of the six cached lists at one index, so it has to run after that point's
 * binding was placed.
 */
#include "node/diagnostics.h"

#include <iostream>

#include <maya/MGlobal.h>

void reportApiError(const MStatus& status, int line) {
  // The path is the one the report has always named, whatever the build calls the file.
  std::cerr << "\nAPI error detected in "
            << ".\\quilMorphDeformer.cpp"
            << " at line " << line << std::endl;
  status.perror(MString(""));
}

void traceFixedVertex(MString& message, unsigned int minDistancesLength, const MDoubleArray& uvDistances,
                      int currentIndex, const MDoubleArray& cachedWeightsA, const MDoubleArray& cachedWeightsB,
                      const MDoubleArray& cachedWeightsC, const MIntArray& cachedPointsA,
                      const MIntArray& cachedPointsB, const MIntArray& cachedPointsC) {
  // A negative index wraps to a huge value here, hence the test of the signed original below.
  const unsigned int i = static_cast<unsigned int>(currentIndex);
  // The lists line up with the geometry indices after a first build from empty lists.
  if (currentIndex < 0 || i >= cachedWeightsA.length() || i >= cachedWeightsB.length() ||
      i >= cachedWeightsC.length() || i >= cachedPointsA.length() || i >= cachedPointsB.length() ||
      i >= cachedPointsC.length()) {
    return;
  }
  // Assigning drops the text of an earlier trace; everything after this appends.
  message = "MinsLength";
  message += minDistancesLength;
  // Entry 80 needs at least 81 distances; with exactly 80 the part is left out.
  if (uvDistances.length() > 80) {
    message += "---";
    message += 80u;
    message += "---";
    message += uvDistances[80];
  }
  message += "\nweights___";
  message += cachedWeightsA[i];
  message += "___";
  message += cachedWeightsB[i];
  message += "___";
  message += cachedWeightsC[i];
  message += "---";
  message += 0.0;
  message += "\n-neightbors--";
  message += cachedPointsA[i];
  message += "---";
  message += cachedPointsB[i];
  message += "---";
  message += cachedPointsC[i];
  MGlobal::displayInfo(message);
}
