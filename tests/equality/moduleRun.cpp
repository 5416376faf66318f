/*
 * Runs a scene through one module, from loading to a second evaluation, and collects what can be
 * compared. Each call opens its own session, so that two modules do not share one. A failing setup
 * step ends the run early with its reason in run.error, which callers should check before using
 * the rest.
 */
#include "tests/equality/moduleRun.h"

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <quilhost/session.h>

namespace equality {

ModuleRun runModule(const std::string& modulePath, const EqualityScene& scene) {
  ModuleRun run;
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  std::string& error = run.error;
  if (!session.loadModule(modulePath, error)) return run;
  const MObject node = session.createNode("quilMorph", error);
  if (node.isNull()) return run;
  if (!session.connectMesh(node, "preMesh", scene.pre, error) ||
      !session.connectMesh(node, "inMesh", scene.in, error) ||
      !session.setInputGeometry(node, 0, scene.deformed, error)) {
    return run;
  }
  if (scene.partial && !session.setMembership(node, 0, scene.members, error)) return run;
  if (!session.paintWeights(node, 0, scene.weights) || !session.setNumber(node, "envelope", 0.75)) {
    error = "could not paint the weights or set the envelope";
    return run;
  }

  // A failed evaluation does not end the run: its status is recorded, so two modules can also be
  // compared in how they fail.
  run.statuses.push_back(static_cast<int>(session.evaluate(node, 0).statusCode()));
  run.outputs.push_back(session.outputPoints(node, 0));
  for (size_t k = 0; k < kStoredArrays.size(); ++k) {
    if (!session.getArray(node, kStoredArrays[k], run.arrays[k].logical, run.arrays[k].values)) {
      error = std::string("no array attribute ") + kStoredArrays[k];
      return run;
    }
  }

  if (!session.setNumber(node, "absolute", 1.0)) {
    error = "could not set absolute";
    return run;
  }
  run.statuses.push_back(static_cast<int>(session.evaluate(node, 0).statusCode()));
  run.outputs.push_back(session.outputPoints(node, 0));
  // Taken last so that the lines cover both evaluations.
  run.lines = transcript.lines();
  return run;
}

}  // namespace equality
