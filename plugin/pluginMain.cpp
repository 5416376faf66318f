// The module's entry points: they register and deregister the node type, nothing else.
// The only source of the module that includes MFnPlugin.h, so the header defines MApiVersion here.
#include <maya/MFnPlugin.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include "node/quilMorphDeformer.h"

// The 2015 and 2016 hosts find the entry points by their plain names. From 2024 on MFnPlugin.h declares
// them itself, exported and with C++ linkage, and a redeclaration with C linkage would not compile.
#if MAYA_API_VERSION < 20240000
extern "C" {
MStatus initializePlugin(MObject obj);
MStatus uninitializePlugin(MObject obj);
}
#endif

MStatus initializePlugin(MObject obj) {
  MFnPlugin plugin(obj, "Velunder", "1.0", "Any");
  MStatus status = plugin.registerNode(quilMorphDeformer::typeName, quilMorphDeformer::id, quilMorphDeformer::creator,
                                       quilMorphDeformer::initialize, MPxNode::kDeformerNode);
  if (!status) status.perror(MString("registerNode failed"));
  return status;
}

MStatus uninitializePlugin(MObject obj) {
  MFnPlugin plugin(obj, "Unknown", "Unknown", "Any");
  MStatus status = plugin.deregisterNode(quilMorphDeformer::id);
  if (!status) status.perror(MString("deregisterNode failed"));
  return status;
}
