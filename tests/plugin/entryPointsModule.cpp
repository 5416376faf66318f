// A module of entry points that only say they ran, with a version item of its own and, unless
// QUIL_NO_SIGNATURE is defined, a signature item of its own: what the host's loader looks up, alone.
#define MNoVersionString
#include <maya/MFnPlugin.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

#include <iostream>

#define QUIL_FIXTURE_TEXT2(level) #level
#define QUIL_FIXTURE_TEXT(level) QUIL_FIXTURE_TEXT2(level)

extern "C" {
PLUGIN_EXPORT char MApiVersion[] = QUIL_FIXTURE_TEXT(MAYA_API_VERSION);
#ifndef QUIL_NO_SIGNATURE
PLUGIN_EXPORT char ADSK_PLUGIN_SIGNATURE[] = "entry points fixture";
#endif
}

MStatus initializePlugin(MObject) {
  std::cout << "initializePlugin" << std::endl;
  return MStatus::kSuccess;
}

MStatus uninitializePlugin(MObject) { return MStatus::kSuccess; }
