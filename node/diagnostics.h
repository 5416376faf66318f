#pragma once
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

/// Line numbers reported for the two host calls that give the deformed mesh.
#if MAYA_API_VERSION >= 201600
constexpr int kInputArrayCheckLine = 208;
constexpr int kInputElementCheckLine = 210;
#else
constexpr int kInputArrayCheckLine = 198;
constexpr int kInputElementCheckLine = 200;
#endif

/// The geometry index whose correspondence is traced during a first build.
constexpr int kTracedVertex = 1210;

/// Writes "\nAPI error detected in .\quilMorphDeformer.cpp at line N" to
/// standard error, then has the host describe the status.
void reportApiError(const MStatus& status, int line);

/// Shows the correspondence just stored for the traced vertex and the state
/// the search left: the length of minDistances, entry 80 of uvDistances when
/// it exists, the three weights and the three target vertex indices.
void traceFixedVertex(MString& message, unsigned int minDistancesLength, const MDoubleArray& uvDistances,
                      int currentIndex, const MDoubleArray& cachedWeightsA, const MDoubleArray& cachedWeightsB,
                      const MDoubleArray& cachedWeightsC, const MIntArray& cachedPointsA,
                      const MIntArray& cachedPointsB, const MIntArray& cachedPointsC);
