#include <maya/MItGeometry.h>

#include "hostModel.h"

using quilhost_detail::MeshData;

namespace {
void report(MStatus* out, MStatus s) {
  if (out) *out = s;
}
}  // namespace

MItGeometry::MItGeometry(MObject& geometry) : geometry_(geometry) {
  auto* mesh = dynamic_cast<MeshData*>(geometry.impl().get());
  if (!mesh) return;
  points_ = mesh->points.data();
  count_ = static_cast<int>(mesh->points.size());
}

MItGeometry::~MItGeometry() = default;

bool MItGeometry::isDone(MStatus* ReturnStatus) const {
  report(ReturnStatus, MStatus::kSuccess);
  return index_ >= count_;
}

MStatus MItGeometry::next() {
  if (index_ >= count_) return MStatus::kFailure;
  ++index_;
  return MStatus::kSuccess;
}

MStatus MItGeometry::reset() {
  index_ = 0;
  return MStatus::kSuccess;
}

int MItGeometry::index(MStatus* ReturnStatus) const {
  report(ReturnStatus, index_ < count_ ? MStatus::kSuccess : MStatus::kFailure);
  return index_;
}

int MItGeometry::count(MStatus* ReturnStatus) const {
  report(ReturnStatus, MStatus::kSuccess);
  return count_;
}

MPoint MItGeometry::position(MSpace::Space, MStatus* ReturnStatus) const {
  if (index_ >= count_) {
    report(ReturnStatus, MStatus::kFailure);
    return MPoint();
  }
  report(ReturnStatus, MStatus::kSuccess);
  return points_[index_];
}

MStatus MItGeometry::setPosition(const MPoint& point, MSpace::Space) {
  if (index_ >= count_) return MStatus::kFailure;
  points_[index_] = point;
  return MStatus::kSuccess;
}
