#include "node/progress.h"

#include <maya/MGlobal.h>
#include <maya/MString.h>

#if MAYA_API_VERSION >= 201600

void ProgressDisplay::progressBegin() {
  computation_.beginComputation(true, true, true);
  computation_.setProgressRange(0, 25);
  computation_.setProgress(0);
  begun_ = true;
}

void ProgressDisplay::progressStep(int stepCounter) { computation_.setProgress(stepCounter); }

void ProgressDisplay::progressEnd() {
  if (!begun_) return;
  computation_.endComputation();
  begun_ = false;
}

#else

void ProgressDisplay::progressBegin() {
  MGlobal::executeCommand(
      " progressWindow -title \"quilMorph\" -progress 0 -status \"Finding corresponding points and calculating "
      "weights...\" -maxValue 25 -isInterruptable false;",
      false, false);
  begun_ = true;
}

void ProgressDisplay::progressStep(int) { MGlobal::executeCommand("progressWindow -edit -step 1;", false, false); }

void ProgressDisplay::progressEnd() {
  if (!begun_) return;
  MGlobal::executeCommand("progressWindow -edit -endProgress;", false, false);
  begun_ = false;
}

#endif
