/*
 * Drives the host's progress display in one of two ways, chosen at compile time by the API
 * version: through a computation object or through command strings. Either way the calls run
 * begin, steps, end, and begun_ records whether a display is open.
 */
#include "node/progress.h"

#include <maya/MGlobal.h>
#include <maya/MString.h>

#include "common/nodeMessages.h"

#if MAYA_API_VERSION >= 201600

void ProgressDisplay::progressBegin() {
  computation_.beginComputation(true, true, true);
  computation_.setProgressRange(0, quil::messages::kProgressSteps);
  computation_.setProgress(0);
  begun_ = true;
}

void ProgressDisplay::progressStep(int stepCounter) { computation_.setProgress(stepCounter); }

void ProgressDisplay::progressEnd() {
  // Ending twice, or without a begin, does nothing, so an early exit can call this freely.
  if (!begun_) return;
  computation_.endComputation();
  begun_ = false;
}

#else

void ProgressDisplay::progressBegin() {
  MGlobal::executeCommand(MString(quil::messages::kProgressBegin.data()), false, false);
  begun_ = true;
}

void ProgressDisplay::progressStep(int) {
  MGlobal::executeCommand(MString(quil::messages::kProgressStep.data()), false, false);
}

void ProgressDisplay::progressEnd() {
  if (!begun_) return;
  MGlobal::executeCommand(MString(quil::messages::kProgressEnd.data()), false, false);
  begun_ = false;
}

#endif
