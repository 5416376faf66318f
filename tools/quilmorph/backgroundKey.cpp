#include "tools/quilmorph/backgroundKey.h"

#include <utility>

#include "binding/bindingKey.h"
#include "tools/quilmorph/startOrRun.h"

BackgroundMeshKey::BackgroundMeshKey(const quil::io::ObjMesh& base, const quil::io::ObjMesh& pre,
                                     const quil::io::ObjMesh& target, bool node, bool faces, bool surface)
    : baseMesh_(base), pre_(pre), target_(target) {
  basePending_ = startOrRun([&base, &target, node] {
    BasePart part;
    part.layout = keyParts::layout(keyParts::kSeed, base);
    if (node) part.nodeKey = keyParts::meshKeyFrom(part.layout, target);
    return part;
  });
  if (surface) basePositionsPending_ = startOrRun([&base] { return keyParts::positions(keyParts::kSeed, base); });
  if (!faces && !surface) return;
  // PRE's parts on threads of their own, beside BASE's: PRE's layout is as long as TARGET's and its positions are
  // fewer bytes than two layouts, so a run that needs the node key after all is not held up by them.
  preLayoutPending_ = startOrRun([&pre] { return keyParts::layout(keyParts::kSeed, pre); });
  prePositionsPending_ = startOrRun([&pre] { return keyParts::positions(keyParts::kSeed, pre); });
}

void BackgroundMeshKey::wait() {
  if (basePending_.valid()) base_ = basePending_.get();
  if (preLayoutPending_.valid()) preLayout_ = preLayoutPending_.get();
  if (prePositionsPending_.valid()) prePositions_ = prePositionsPending_.get();
  if (basePositionsPending_.valid()) basePositions_ = basePositionsPending_.get();
}

uint64_t BackgroundMeshKey::made(quil::io::BindingMethod method) {
  wait();
  if (method != quil::io::BindingMethod::Node) {
    if (!preLayout_) preLayout_ = keyParts::layout(keyParts::kSeed, pre_);
    if (!prePositions_) prePositions_ = keyParts::positions(keyParts::kSeed, pre_);
    if (method == quil::io::BindingMethod::Faces)
      return keyParts::faceBindingKeyFrom(base_.layout, *preLayout_, *prePositions_);
    if (!basePositions_) basePositions_ = keyParts::positions(keyParts::kSeed, baseMesh_);
    return keyParts::surfaceBindingKeyFrom(base_.layout, *preLayout_, *prePositions_, *basePositions_);
  }
  if (!base_.nodeKey) base_.nodeKey = keyParts::meshKeyFrom(base_.layout, target_);
  return *base_.nodeKey;
}

uint64_t BackgroundMeshKey::expected(const quil::io::StoredBinding& binding) {
  if (binding.version <= 1) return 0;
  // A key of the host kind, which a host command made, covers what survives the host's import.
  if (binding.version >= quil::io::kHostKeyVersion) return hostBindingKey(binding.method, baseMesh_, pre_);
  if (binding.version >= 4) return made(binding.method);
  // Versions 2 and 3 keyed BASE and TARGET for either method, and PRE's positions on top for a face binding.
  const uint64_t nodeKey = made(quil::io::BindingMethod::Node);
  return binding.method == quil::io::BindingMethod::Faces ? olderFaceBindingKey(nodeKey, pre_) : nodeKey;
}
