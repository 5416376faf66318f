#pragma once
// The names under which a module of this host's level exports what the host looks up.
#include <maya/MTypes.h>

namespace quilhost_detail {

#if MAYA_API_VERSION >= 20240000
// C++ names, as the level's MFnPlugin.h declares the entry points, and the signature item that its
// MApiVersion.h defines beside the version.
inline constexpr const char* kInitializeEntry = "_Z16initializePluginN8Autodesk4Maya16OpenMaya202400007MObjectE";
inline constexpr const char* kUninitializeEntry = "_Z18uninitializePluginN8Autodesk4Maya16OpenMaya202400007MObjectE";
inline constexpr const char* kSignatureItem = "ADSK_PLUGIN_SIGNATURE";
#else
inline constexpr const char* kInitializeEntry = "initializePlugin";
inline constexpr const char* kUninitializeEntry = "uninitializePlugin";
// No item beside the version.
inline constexpr const char* kSignatureItem = "";
#endif

}  // namespace quilhost_detail
