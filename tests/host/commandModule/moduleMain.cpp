// The test module's entry points: they register and deregister its commands.
#include <maya/MFnPlugin.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

#include "tests/host/commandModule/testCommands.h"

#if MAYA_API_VERSION < 20240000
extern "C" {
// Declaring both with C linkage first gives the definitions below the same linkage, so their
// exported names are unmangled and can be looked up by name.
MStatus initializePlugin(MObject obj);
MStatus uninitializePlugin(MObject obj);
}
#endif

namespace {
// One row per command, read by both loading and unloading, so the two cannot disagree on a name. A
// null syntax marks a command that declares no flags or arguments.
struct Entry {
  const char* name;
  MCreatorFunction creator;
  MCreateSyntaxFunction syntax;
};
const Entry kCommands[] = {
    {"quilTestSet", SetValueCommand::creator, SetValueCommand::newSyntax},
    {"quilTestConnect", ConnectCommand::creator, ConnectCommand::newSyntax},
    {"quilTestRemove", RemoveElementCommand::creator, RemoveElementCommand::newSyntax},
    {"quilTestResult", ResultCommand::creator, ResultCommand::newSyntax},
    {"quilTestSum", SumCommand::creator, SumCommand::newSyntax},
    {"quilTestMesh", MeshCommand::creator, MeshCommand::newSyntax},
    {"quilTestMembers", MembersCommand::creator, nullptr},
};
}  // namespace

MStatus initializePlugin(MObject obj) {
  MFnPlugin plugin(obj, "quilMorph tests", "1.0", "Any");
  for (const Entry& e : kCommands) {
    MStatus s = plugin.registerCommand(e.name, e.creator, e.syntax);
    // The first failure ends the loop and its status becomes the result of the load; the rows
    // after it are not tried.
    if (!s) return s;
  }
  return MStatus::kSuccess;
}

MStatus uninitializePlugin(MObject obj) {
  MFnPlugin plugin(obj);
  for (const Entry& e : kCommands) {
    MStatus s = plugin.deregisterCommand(e.name);
    if (!s) return s;
  }
  return MStatus::kSuccess;
}
