#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "binding/bindingFile.h"
#include "common/mesh.h"

// A binding file's key ties it to the meshes it was made for: it covers exactly what the method that made
// the binding read, besides the vertex counts, which the file holds itself.

/// The key of a node binding, in every format version: the UV layout and faces (uvs, faceCounts,
/// faceVertices, faceUvs) of BASE and of the node's search target (TARGET in deform, PRE in bind), which
/// the node's search reads; not their positions, which change from frame to frame.
uint64_t meshKey(const quil::Mesh& base, const quil::Mesh& searchTarget);

/// The key of a face binding from format version 4 on: the UV layout and faces of BASE and of PRE, and
/// PRE's positions, by which the face binder chose among faces. TARGET plays no part in it.
uint64_t faceBindingKey(const quil::Mesh& base, const quil::Mesh& pre);

/// The key of a surface binding (format version 4): what a face binding's key covers, and BASE's
/// positions too, by which the surface binder chose the points.
uint64_t surfaceBindingKey(const quil::Mesh& base, const quil::Mesh& pre);

/// The key that files of versions 2 and 3 carry for a face binding: PRE's positions on top of
/// meshKey(BASE, TARGET).
/// @param[in] meshKeyOfBaseAndTarget  meshKey(base, target)
/// @param[in] pre                     PRE as read (its positions)
uint64_t olderFaceBindingKey(uint64_t meshKeyOfBaseAndTarget, const quil::Mesh& pre);

/// The host kind of a binding's key (format version 5): what the method read, taken only from what
/// survives the host's import of the same OBJ files: vertex counts, each face's vertex list, the UV at
/// each face corner by value (not by index), and positions rounded to single precision. For a node
/// binding the layouts of BASE and PRE (the pair a host's node holds; its search target has PRE's
/// faces); for a face binding also PRE's positions; for a surface binding BASE's positions too.
uint64_t hostBindingKey(quil::io::BindingMethod method, const quil::Mesh& base, const quil::Mesh& pre);

/// The key a binding read from a file must carry for these meshes, by what its version's key covers; 0 for
/// version 1, whose files carry none.
/// @param[in] target  the node's search target (TARGET in deform, the node's inMesh in the host)
uint64_t expectedBindingKey(const quil::io::StoredBinding& binding, const quil::Mesh& base, const quil::Mesh& pre,
                            const quil::Mesh& target);

/// What differs when a file's key is not these meshes' one, by what its key covers.
/// @return e.g. "their UV layout or faces differ from base.obj and target.obj"
std::string keyMismatchText(const quil::io::StoredBinding& binding, const std::string& base, const std::string& pre,
                            const std::string& target);

/// What a refusal of a binding file whose key is not these meshes' one says, after the file's name.
inline constexpr std::string_view kOtherMeshes = "binding made for other meshes";

/// The refusal of the binding file at path: "PATH: binding made for other meshes (...)".
std::string otherMeshesError(const std::string& path, const quil::io::StoredBinding& binding, const std::string& base,
                             const std::string& pre, const std::string& target);

/// The parts the keys are made of, so that they can be worked out side by side.
namespace keyParts {
/// Where every part's hash starts: the value meshKey has always started from.
inline constexpr uint64_t kSeed = 1469598103934665603ull;
/// FNV-1a over a mesh's UV layout and faces, each list followed by its length, continuing from h.
uint64_t layout(uint64_t h, const quil::Mesh& mesh);
/// FNV-1a over the bits of a mesh's positions, continuing from h.
uint64_t positions(uint64_t h, const quil::Mesh& mesh);
/// meshKey from BASE's layout part.
uint64_t meshKeyFrom(uint64_t baseLayout, const quil::Mesh& searchTarget);
/// faceBindingKey from its three parts, each hashed from kSeed.
uint64_t faceBindingKeyFrom(uint64_t baseLayout, uint64_t preLayout, uint64_t prePositions);
/// surfaceBindingKey from its four hashes, each from kSeed.
uint64_t surfaceBindingKeyFrom(uint64_t baseLayout, uint64_t preLayout, uint64_t prePositions, uint64_t basePositions);
}  // namespace keyParts
