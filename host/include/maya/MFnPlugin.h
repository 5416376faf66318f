#pragma once
#include <maya/MObject.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>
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
  MStatus registerCommand(const MString& commandName, MCreatorFunction creatorFunction,
                          MCreateSyntaxFunction createSyntaxFunction = nullptr);
  MStatus deregisterCommand(const MString& commandName);
  MString name(MStatus* ReturnStatus = nullptr) const;
  MString loadPath(MStatus* ReturnStatus = nullptr) const;
  MStatus setName(const MString& newName, bool allowRename = true);
  MStatus setVersion(const MString& newVersion);
  /// The module object of a loaded module, by its name; a null object when none is loaded.
  static MObject findPlugin(const MString& pluginName);
  /// Whether a node type of this name is registered, by any module.
  static bool isNodeRegistered(const MString& typeName);

 private:
  // Function sets are neither copied nor addressed, as in the host.
  MFnPlugin(const MFnPlugin&) = delete;
  MFnPlugin& operator=(const MFnPlugin&) = delete;
  MFnPlugin* operator&() const = delete;
  // As in the host, a function set on a const module object cannot be made.
  MFnPlugin(const MObject& object, const char* vendor = "Unknown", const char* version = "Unknown",
            const char* requiredApiVersion = "Any", MStatus* ReturnStatus = nullptr);
  MObject object_;
};

QUIL_API_NAMESPACE_CLOSE
