#pragma once
#include <cstdint>
#include <future>
#include <optional>

#include "binding/bindingFile.h"
#include "binding/objMesh.h"

/// The keys a deform run checks a binding file against or saves a binding with (bindingKey.h), worked out
/// on threads of their own while the caller goes on with its other file work (each part is a byte-serial
/// hash over lists: a tenth of a second at a million vertices). BASE's part serves both keys; PRE's parts
/// of a face binding's key are hashed beside it. The meshes must stay unchanged until wait() has returned;
/// the destructor waits too.
class BackgroundMeshKey {
 public:
  /// @param[in] node   whether a node binding's key (BASE and TARGET) is to be worked out ahead
  /// @param[in] faces  whether a face binding's key (BASE and PRE) is to be worked out ahead
  /// @param[in] surface  whether a surface binding's key (a face binding's and BASE's positions) is to be worked
  ///                     out ahead
  BackgroundMeshKey(const quil::io::ObjMesh& base, const quil::io::ObjMesh& pre, const quil::io::ObjMesh& target,
                    bool node, bool faces, bool surface = false);
  BackgroundMeshKey(const BackgroundMeshKey&) = delete;
  BackgroundMeshKey& operator=(const BackgroundMeshKey&) = delete;
  ~BackgroundMeshKey() { wait(); }

  /// The key a binding made now by this method is saved with; one not worked out ahead is worked out here.
  uint64_t made(quil::io::BindingMethod method);
  /// The key a binding read from a file must carry, by what its format version's key covers; 0 for
  /// version 1, whose files carry none.
  uint64_t expected(const quil::io::StoredBinding& binding);
  /// Waits for every part still being worked out; after it the meshes may change.
  void wait();

 private:
  // BASE's layout and, when asked for ahead, the node binding's key that goes on from it over TARGET.
  struct BasePart {
    uint64_t layout = 0;
    std::optional<uint64_t> nodeKey;
  };

  const quil::io::ObjMesh& baseMesh_;
  const quil::io::ObjMesh& pre_;
  const quil::io::ObjMesh& target_;
  std::future<BasePart> basePending_;
  std::future<uint64_t> preLayoutPending_, prePositionsPending_, basePositionsPending_;
  BasePart base_;
  std::optional<uint64_t> preLayout_, prePositions_, basePositions_;
};
