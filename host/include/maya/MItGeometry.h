#pragma once
#include "MObject.h"
#include "MPoint.h"
#include "MStatus.h"
#include "MTypes.h"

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
  MPoint position(MSpace::Space space = MSpace::kObject, MStatus* ReturnStatus = nullptr) const;
  MStatus setPosition(const MPoint& point, MSpace::Space space = MSpace::kObject);

 private:
  MObject geometry_;
  MPoint* points_ = nullptr;
  int count_ = 0;
  int index_ = 0;
};
