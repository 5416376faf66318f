// The tools module's entry points: they register and deregister the command quilMorphBind, nothing else.
// The only source of the module that includes MFnPlugin.h, so the header defines MApiVersion here.
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include "plugin/tools/bindCommand.h"

#if MAYA_API_VERSION < 20240000
extern "C" {
MStatus initializePlugin(MObject obj);
MStatus uninitializePlugin(MObject obj);
}
#endif

MStatus initializePlugin(MObject obj) {
  MFnPlugin plugin(obj, "Velunder", "1.0", "Any");
  // The command binds quilMorph nodes: their module comes first, and stays when this one goes.
  if (!MFnPlugin::isNodeRegistered("quilMorph")) MGlobal::executeCommand("loadPlugin -quiet quilMorphDeformer");
  MStatus status =
      plugin.registerCommand("quilMorphBind", quilMorphBindCommand::creator, quilMorphBindCommand::newSyntax);
  if (!status) status.perror(MString("registerCommand failed"));
  return status;
}

MStatus uninitializePlugin(MObject obj) {
  MFnPlugin plugin(obj, "Unknown", "Unknown", "Any");
  MStatus status = plugin.deregisterCommand("quilMorphBind");
  if (!status) status.perror(MString("deregisterCommand failed"));
  return status;
}
