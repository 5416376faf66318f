#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <maya/MObject.h>
#include <maya/MSelectionList.h>

#include "common/mesh.h"

/// The mesh a plug holds as the binders and keys read it: positions, the first UV set's UVs, faces and
/// each corner's UV index (-1 where a face has none). Four bulk reads of the mesh function set.
/// @param[in]  meshData  mesh data, as a mesh plug gives it
/// @param[out] out       the mesh, replaced
/// @return false when meshData holds no mesh
bool meshOf(const MObject& meshData, quil::Mesh& out);

/// The quilMorph node a call names or takes from the selection.
/// @param[in]  objects  the call's objects
/// @param[out] node     the node
/// @param[out] error    why it is refused
bool findQuilMorphNode(const MSelectionList& objects, MObject& node, std::string& error);

/// A node's name, for messages.
std::string nodeName(const MObject& node);

/// The mesh data connected to a mesh attribute of the node ("preMesh", "inMesh"); null when nothing is
/// connected or the connection holds no mesh.
MObject connectedMeshData(const MObject& node, const char* attribute);

/// The mesh connected to a mesh attribute of the node ("preMesh", "inMesh").
/// @return false when nothing is connected or the connection holds no mesh
bool connectedMesh(const MObject& node, const char* attribute, quil::Mesh& out);

/// Whether two attributes of the node are fed by one and the same plug: they then hold the same mesh.
bool sameSource(const MObject& node, const char* attribute, const char* other);

/// The first input geometry of the node that holds a mesh, and its plug index K; null when none does.
MObject firstInputMeshData(const MObject& node, unsigned int& k);

/// The first input geometry of the node that holds a mesh, and its plug index K.
bool firstInputMesh(const MObject& node, unsigned int& k, quil::Mesh& out);

/// The number of vertices of mesh data that holds a mesh.
uint32_t vertexCountOf(const MObject& meshData);

/// The deformer's members on input K, ascending: at 2015 and 2016 those of its set on K's output shape,
/// from 2022 on K's component. None when every vertex is one (a null or complete component, or no shape).
std::optional<std::vector<std::int32_t>> inputMembers(const MObject& node, unsigned int k);
