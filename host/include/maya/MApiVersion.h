#pragma once
#include <maya/MTypes.h>

// The one source of a module that includes MFnPlugin.h without defining
// MNoVersionString first defines the exported API level that the host reads
// before it loads the module: the level's digits and a NUL, writable data
// with C linkage, as the host's own header makes it. From 20240000 on the
// signature item follows it; a devkit's own signature header replaces the
// stand-in's placeholder, 128 bytes that sign nothing.
#ifndef MNoVersionString
#define QUIL_API_VERSION_TEXT2(level) #level
#define QUIL_API_VERSION_TEXT(level) QUIL_API_VERSION_TEXT2(level)
extern "C" {
PLUGIN_EXPORT char MApiVersion[] = QUIL_API_VERSION_TEXT(MAYA_API_VERSION);
#if MAYA_API_VERSION >= 20240000
#if __has_include(<MAYA_PLUGIN_SIGNATURE.h>)
#include <MAYA_PLUGIN_SIGNATURE.h>
#else
PLUGIN_EXPORT char ADSK_PLUGIN_SIGNATURE[] =
    "quilMorph stand-in host: unsigned"
    "-------------------------------"
    "--------------------------------"
    "--------------------------------";
#endif
#endif
}
#undef QUIL_API_VERSION_TEXT
#undef QUIL_API_VERSION_TEXT2
#endif
