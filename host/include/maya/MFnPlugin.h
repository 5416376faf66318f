#pragma once
#include "MObject.h"
#include "MPxNode.h"
#include "MStatus.h"
#include "MString.h"
#include "MTypeId.h"
#include <maya/MTypes.h>

typedef void* (*MCreatorFunction)();
typedef MStatus (*MInitializeFunction)();

/// Function set on the module object the host passes to the entry points.
class MFnPlugin {
 public:
  MFnPlugin();
  explicit MFnPlugin(MObject& object, const char* vendor = "Unknown", const char* version = "Unknown",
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
  MObject object_;
};

// The one source of a module that includes this header without defining
// MNoVersionString first defines the exported API level that the host reads
// before it loads the module: six digits and a NUL.
#ifndef MNoVersionString
#define QUIL_MFNPLUGIN_TEXT2(level) #level
#define QUIL_MFNPLUGIN_TEXT(level) QUIL_MFNPLUGIN_TEXT2(level)
extern "C" {
extern __attribute__((visibility("default"))) const char MApiVersion[];
const char MApiVersion[] = QUIL_MFNPLUGIN_TEXT(MAYA_API_VERSION);
}
#undef QUIL_MFNPLUGIN_TEXT
#undef QUIL_MFNPLUGIN_TEXT2
#endif
