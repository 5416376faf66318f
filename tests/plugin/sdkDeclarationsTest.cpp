// The stand-in declares what the host's headers declare and no more, so that plug-in code that
// builds against it also builds against the host's devkit. Each check is a convenience the host
// lacks, or a form it has, which the plug-in's sources once got wrong.
// The declarations alone: a test executable defines no module version.
#define MNoVersionString
#include <gtest/gtest.h>
#include <maya/MComputation.h>
#include <maya/MFnPlugin.h>
#include <maya/MItMeshVertex.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

#include <string>
#include <type_traits>
#include <utility>

namespace {

// Text is built from C text only.
static_assert(!std::is_constructible_v<MString, std::string>);
static_assert(!std::is_convertible_v<std::string, MString>);
static_assert(std::is_convertible_v<const char*, MString>);

// The vertex iterator takes a handle it may change.
static_assert(!std::is_constructible_v<MItMeshVertex, const MObject&>);
static_assert(std::is_constructible_v<MItMeshVertex, MObject&>);
static_assert(std::is_constructible_v<MItMeshVertex, MObject&, MStatus*>);

// The progress calls report a status.
static_assert(std::is_same_v<decltype(std::declval<MComputation&>().setProgress(0)), MStatus>);
static_assert(std::is_same_v<decltype(std::declval<MComputation&>().setProgressRange(0, 25)), MStatus>);

// The level comes from MTypes.h alone; the host's headers have no text form of it.
#ifdef MAYA_API_VERSION_STRING
#error "the host's headers define no MAYA_API_VERSION_STRING"
#endif
static_assert(MAYA_API_VERSION == 201502 || MAYA_API_VERSION == 201600 || MAYA_API_VERSION == 20240000);

#if MAYA_API_VERSION >= 201600
// The scheduling types of the level, under the level's names.
[[maybe_unused]] constexpr MPxNode::SchedulingType kSchedulingTypes[] = {
    MPxNode::kParallel, MPxNode::kSerialize, MPxNode::kGloballySerialize, MPxNode::kUntrusted,
    MPxNode::kDefaultScheduling};
#endif

#if MAYA_API_VERSION >= 20240000
// The classes live in the level's namespace, not an inline one, and global names reach them.
static_assert(std::is_same_v<MObject, Autodesk::Maya::OpenMaya20240000::MObject>);
static_assert(std::is_same_v<::MPxNode, OPENMAYA_MAJOR_NAMESPACE_SCHEMA::MPxNode>);
// The status shorthand and the entry points stay at global scope, the entry points with C++ linkage.
static_assert(std::is_same_v<::MS, MStatus>);
static_assert(std::is_same_v<decltype(&::initializePlugin), MStatus (*)(MObject)>);
static_assert(std::is_same_v<decltype(&::uninitializePlugin), MStatus (*)(MObject)>);
static_assert(std::is_same_v<::MCreatorFunction, void* (*)()>);
// Later scheduling types: nothing is 0, the old names are aliases.
static_assert(MPxNode::kSerialize == MPxNode::kSerial && MPxNode::kDefaultScheduling == MPxNode::kSerial);
static_assert(MPxNode::kGloballySerialize == MPxNode::kGloballySerial);
#endif

TEST(SdkDeclarationsTest, MirrorTheHostsHeaders) {
  // The checks above are made by the compiler; this names them in the test list.
  SUCCEED();
}

}  // namespace
