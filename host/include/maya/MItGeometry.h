#pragma once
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace quilhost {
class HostAccess;
}

QUIL_API_NAMESPACE_OPEN

class MPoint;

/// Visits the points of the geometry being deformed.
class MItGeometry {
 public:
  explicit MItGeometry(MObject& geometry);
  virtual ~MItGeometry();
  bool isDone(MStatus* ReturnStatus = nullptr) const;
  MStatus next();
  MStatus reset();
  int index(MStatus* ReturnStatus = nullptr) const;
  int count(MStatus* ReturnStatus = nullptr) const;
  int exactCount(MStatus* ReturnStatus = nullptr);
  MPoint position(MSpace::Space space = MSpace::kObject, MStatus* ReturnStatus = nullptr) const;
  MStatus setPosition(const MPoint& point, MSpace::Space space = MSpace::kObject);

 private:
  friend class quilhost::HostAccess;
  // Visits only the members, given in ascending order (those past the geometry's
  // points are not visited); every point when memberCount is negative.
  MItGeometry(MObject& geometry, const int* members, int memberCount);
  int pointAt(int position) const { return members_ ? members_[position] : position; }
  MObject geometry_;
  double* xyz_ = nullptr;         // x y z of each point
  const int* members_ = nullptr;  // null: every point
  int count_ = 0;                 // points visited
  int position_ = 0;              // visits made so far
};

QUIL_API_NAMESPACE_CLOSE
