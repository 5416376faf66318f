#pragma once
#include <maya/MTypes.h>

#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

namespace quilhost {
class HostAccess;
}

QUIL_API_NAMESPACE_OPEN

class MString;

/// A path from the scene's root to a DAG node. The stand-in's DAG holds mesh
/// shapes, each under a transform of its own that has no object of its own:
/// a path always ends at the shape.
class MDagPath {
 public:
  MDagPath();
  MDagPath(const MDagPath& src);
  virtual ~MDagPath();
  MDagPath& operator=(const MDagPath& src);
  bool operator==(const MDagPath& src) const;
  static MStatus getAPathTo(const MObject& node, MDagPath& path);
  MObject node(MStatus* ReturnStatus = nullptr) const;
  MObject transform(MStatus* ReturnStatus = nullptr) const;
  MString fullPathName(MStatus* ReturnStatus = nullptr) const;
  MString partialPathName(MStatus* ReturnStatus = nullptr) const;
  bool isValid(MStatus* ReturnStatus = nullptr) const;
  MFn::Type apiType(MStatus* ReturnStatus = nullptr) const;
  bool hasFn(MFn::Type type, MStatus* ReturnStatus = nullptr) const;
  MStatus extendToShape();
  MStatus extendToShapeDirectlyBelow(unsigned int);
  MStatus numberOfShapesDirectlyBelow(unsigned int&) const;

 private:
  friend class ::quilhost::HostAccess;
  MObject node_;
};

QUIL_API_NAMESPACE_CLOSE
