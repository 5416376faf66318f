#pragma once
#include <cstdint>
#include <future>
#include <optional>

#include "io/objMesh.h"

/// meshKey(base, target) worked out on a thread of its own while the caller goes on with its other file
/// work (the key is a byte-serial hash over the lists: a tenth of a second at a million vertices). The
/// meshes must stay unchanged until get() has returned; the destructor waits for the thread.
class BackgroundMeshKey {
 public:
  BackgroundMeshKey(const quil::io::ObjMesh& base, const quil::io::ObjMesh& target);
  BackgroundMeshKey(const BackgroundMeshKey&) = delete;
  BackgroundMeshKey& operator=(const BackgroundMeshKey&) = delete;

  /// The key; waits for it the first time.
  uint64_t get();

 private:
  std::future<uint64_t> pending_;
  std::optional<uint64_t> key_;
};
