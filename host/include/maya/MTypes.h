#pragma once
// Host API level of this build, set per configuration by the build system.
#ifndef MAYA_API_VERSION
#error "MAYA_API_VERSION must be defined by the build"
#endif

#define QUIL_STR2(x) #x
#define QUIL_STR(x) QUIL_STR2(x)
/// The API level as text, "201502" or "201600".
#define MAYA_API_VERSION_STRING QUIL_STR(MAYA_API_VERSION)

/// Coordinate spaces; the stand-in host knows object space only.
namespace MSpace {
enum Space { kInvalid = 0, kTransform = 1, kPreTransform = 2, kPostTransform = 3, kWorld = 4, kObject = kPreTransform };
}
