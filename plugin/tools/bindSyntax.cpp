// The flags of quilMorphBind and how a call's flags become one action.
#include <maya/MArgDatabase.h>
#include <maya/MString.h>

#include "plugin/tools/bindCommand.h"

// The host takes ownership of the command. An undoable one lives on in the undo queue, and its
// swap_ with it.
void* quilMorphBindCommand::creator() { return new quilMorphBindCommand; }

MSyntax quilMorphBindCommand::newSyntax() {
  MSyntax syntax;
  syntax.addFlag("-m", "-method", MSyntax::kString);
  syntax.addFlag("-md", "-maxDistance", MSyntax::kDouble);
  syntax.addFlag("-r", "-report", MSyntax::kString);
  syntax.addFlag("-ri", "-reportImage", MSyntax::kString);
  syntax.addFlag("-ex", "-export", MSyntax::kString);
  syntax.addFlag("-im", "-import", MSyntax::kString);
  syntax.addFlag("-s", "-summary");
  syntax.enableQuery(true);
  syntax.useSelectionAsDefault(true);
  // Exactly one object is accepted, named in the call or taken from the selection. Whether it is a
  // quilMorph node is tested later by findQuilMorphNode.
  syntax.setObjectType(MSyntax::kSelectionList, 1, 1);
  return syntax;
}

namespace {

// A flag given in query mode has no argument: it is there all the same.
std::optional<std::string> stringFlag(const MArgDatabase& db, const char* flag) {
  if (!db.isFlagSet(flag)) return std::nullopt;
  MString value;
  db.getFlagArgument(flag, 0, value);
  return std::string(value.asChar());
}

}  // namespace

GivenFlags givenFlagsOf(const MArgDatabase& db) {
  GivenFlags f;
  f.query = db.isQuery();
  f.summary = db.isFlagSet("-summary");
  f.method = stringFlag(db, "-method");
  f.report = stringFlag(db, "-report");
  f.reportImage = stringFlag(db, "-reportImage");
  f.exportFile = stringFlag(db, "-export");
  f.importFile = stringFlag(db, "-import");
  double distance = 0.0;
  // Presence alone fills maxDistance. If no argument can be read, distance stays 0 and the flag
  // still counts as given, so queryOf can refuse it beside -query.
  if (db.isFlagSet("-maxDistance")) {
    db.getFlagArgument("-maxDistance", 0, distance);
    f.maxDistance = distance;
  }
  return f;
}
