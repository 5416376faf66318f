#pragma once
#include <vector>

#include <maya/MDGModifier.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

#include "binding/bindingFile.h"

/// Puts new stored arrays into a quilMorph node so that the node blends them from its next evaluation on,
/// also when it holds a binding in memory, and takes them back the same way.
///
/// The node empties its in-memory lists only in an evaluation that finds a mesh input disconnected, so the
/// swap removes every stored element and disconnects preMesh, reads the node's output geometry once (the node
/// then loads nothing, prints nothing and empties its lists), and only then writes the new arrays and
/// reconnects preMesh. An envelope of 0 would skip that evaluation: it is lifted to 1 for the step, any
/// connection driving it taken off, and both restored.
class StoredBindingSwap {
 public:
  /// Queues the swap on input K's node; without points the arrays are left empty (the node searches again).
  void prepare(const MObject& node, unsigned int k, const std::vector<quil::Correspondence>* points);
  /// Does the swap (doIt and redoIt).
  MStatus apply();
  /// Undoes it: the old arrays back, and the node reads them at its next evaluation.
  MStatus takeBack();

 private:
  MStatus evaluateOnce();

  MObject node_;
  unsigned int k_ = 0;
  MDGModifier clear_, write_;
};
