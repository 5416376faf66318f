#pragma once
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MString.h>

/// Builds a mesh's vertexUvIndex: for each vertex in index order, the UV index
/// of its first face-vertex in the named set.
/// @param[in]  mesh        mesh data object
/// @param[in]  uvSet       name of the UV set
/// @param[out] table       one entry per vertex
/// @return the index of the first vertex that has no UV in the set, or -1 when every vertex has one
int buildVertexUvIndex(const MObject& mesh, const MString& uvSet, MIntArray& table);
