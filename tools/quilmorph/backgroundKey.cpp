/*
 * Hashes two meshes on another thread, or within the constructor when none can start. get() keeps
 * the result in key_ because a future yields its value only once.
 */
#include "backgroundKey.h"

#include <system_error>

#include "meshInput.h"

BackgroundMeshKey::BackgroundMeshKey(const quil::io::ObjMesh& base, const quil::io::ObjMesh& target) {
  try {
    pending_ = std::async(std::launch::async, [&base, &target] { return meshKey(base, target); });
  } catch (const std::system_error&) {
    key_ = meshKey(base, target);  // no thread to be had
  }
}

uint64_t BackgroundMeshKey::get() {
  if (!key_) key_ = pending_.get();
  return *key_;
}
