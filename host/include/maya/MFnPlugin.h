#pragma once
#include "MObject.h"
#include "MPxNode.h"
#include "MStatus.h"
#include "MString.h"
#include "MTypeId.h"
#include <maya/MApiVersion.h>
#include <maya/MTypes.h>
#if MAYA_API_VERSION >= 20240000
#include <maya/MPlugin.h>

// From 20240000 on the header declares the entry points itself, exported, with C++ linkage.
PLUGIN_EXPORT MStatus initializePlugin(MObject obj);
PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj);
#endif

QUIL_API_NAMESPACE_OPEN

/// Function set on the module object the host passes to the entry points.
class MFnPlugin {
 public:
  MFnPlugin();
  MFnPlugin(MObject& object, const char* vendor = "Unknown", const char* version = "Unknown",
            const char* requiredApiVersion = "Any", MStatus* ReturnStatus = nullptr);
  virtual ~MFnPlugin();
  MString vendor(MStatus* ReturnStatus = nullptr) const;
  MString version(MStatus* ReturnStatus = nullptr) const;
  MString apiVersion(MStatus* ReturnStatus = nullptr) const;
  MStatus registerNode(const MString& typeName, const MTypeId& typeId, MCreatorFunction creatorFunction,
                       MInitializeFunction initFunction, MPxNode::Type type = MPxNode::kDependNode,
                       const MString* classification = nullptr);
  MStatus deregisterNode(const MTypeId& typeId);

 private:
  // Function sets are neither copied nor addressed, as in the host.
  MFnPlugin(const MFnPlugin&) = delete;
  MFnPlugin& operator=(const MFnPlugin&) = delete;
  MFnPlugin* operator&() const = delete;
  MObject object_;
};

QUIL_API_NAMESPACE_CLOSE
