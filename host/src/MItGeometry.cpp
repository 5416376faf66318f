/*
 * Walks the points of a mesh, either all of them or a given list of members, and reads or writes
 * each in place. The constructors fix the point array and the number of visits; position_ then
 * runs from 0 to count_, and access at the end fails. Space arguments are ignored.
 */
#include <maya/MItGeometry.h>
#include <quilhost/hostAccess.h>

#include "host/src/hostModel.h"
#include "host/src/statusOut.h"

using quilhost::HostAccess;
using quilhost_detail::report;

using quilhost_detail::MeshData;

MItGeometry::MItGeometry(MObject& geometry) : geometry_(geometry) {
  auto* mesh = dynamic_cast<MeshData*>(HostAccess::impl(geometry).get());
  if (!mesh) return;
  // Points straight into the mesh's array, so setPosition changes the mesh at once, and resizing
  // xyz during the walk would leave the pointer dangling.
  xyz_ = mesh->xyz.data();
  count_ = static_cast<int>(mesh->pointCount());
}

MItGeometry::MItGeometry(MObject& geometry, const int* members, int memberCount) : MItGeometry(geometry) {
  // A negative count means no member list, so all points are visited; 0 means none are.
  if (memberCount < 0) return;
  // Members are ascending: those below the point count come first.
  int visited = 0;
  while (visited < memberCount && members[visited] >= 0 && members[visited] < count_) ++visited;
  // With 8 points and members 1, 5, 9, visited is 2 and 9 is never reached. The list is not
  // copied, so the caller's array must outlive the iterator. For a null, empty list members_
  // points at none, which is static so that its address stays valid.
  static const int none = 0;
  members_ = members ? members : &none;
  count_ = visited;
}

MItGeometry::~MItGeometry() = default;

bool MItGeometry::isDone(MStatus* ReturnStatus) const {
  report(ReturnStatus, MStatus::kSuccess);
  return position_ >= count_;
}

MStatus MItGeometry::next() {
  if (position_ >= count_) return MStatus::kFailure;
  ++position_;
  return MStatus::kSuccess;
}

MStatus MItGeometry::reset() {
  position_ = 0;
  return MStatus::kSuccess;
}

// The geometry index of the point, not the visit's position.
int MItGeometry::index(MStatus* ReturnStatus) const {
  report(ReturnStatus, position_ < count_ ? MStatus::kSuccess : MStatus::kFailure);
  return position_ < count_ ? pointAt(position_) : position_;
}

// The number of points visited: the members of the set.
int MItGeometry::count(MStatus* ReturnStatus) const {
  report(ReturnStatus, MStatus::kSuccess);
  return count_;
}

int MItGeometry::exactCount(MStatus* ReturnStatus) { return count(ReturnStatus); }

MPoint MItGeometry::position(MSpace::Space, MStatus* ReturnStatus) const {
  if (position_ >= count_) {
    report(ReturnStatus, MStatus::kFailure);
    return MPoint();
  }
  report(ReturnStatus, MStatus::kSuccess);
  // Point 5 starts at xyz_[15].
  const double* p = xyz_ + 3 * static_cast<size_t>(pointAt(position_));
  return MPoint(p[0], p[1], p[2]);
}

MStatus MItGeometry::setPosition(const MPoint& point, MSpace::Space) {
  if (position_ >= count_) return MStatus::kFailure;
  double* p = xyz_ + 3 * static_cast<size_t>(pointAt(position_));
  p[0] = point.x;
  p[1] = point.y;
  p[2] = point.z;
  return MStatus::kSuccess;
}
