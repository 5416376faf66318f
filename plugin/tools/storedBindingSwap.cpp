/*
 * Queues a swap of a node's stored arrays as two modifiers and runs them with one evaluation in
 * between. Preparing only reads plugs and fills clear_ and write_; applying and taking back run or
 * undo them in opposite orders and stop at the first failed step.
 */
#include "plugin/tools/storedBindingSwap.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>

#include "plugin/tools/storedArrayPlugs.h"

namespace {
// The plug that drives this one; null when it has no source.
MPlug sourceOf(const MPlug& plug) {
  MPlugArray sources;
  plug.connectedTo(sources, true, false);
  return sources.length() > 0 ? sources[0] : MPlug();
}
}  // namespace

void StoredBindingSwap::prepare(const MObject& node, unsigned int k, const std::vector<quil::Correspondence>* points) {
  node_ = node;
  k_ = k;
  MFnDependencyNode fn(node);
  MPlug envelope = fn.findPlug("envelope", true);
  MPlug preMesh = fn.findPlug("preMesh", true);
  // Read before either modifier runs: write_ needs these sources to rebuild connections that
  // clear_ has cut by then.
  const MPlug envelopeSource = sourceOf(envelope);
  const MPlug preSource = sourceOf(preMesh);
  const float envelopeValue = envelope.asFloat();
  const bool lift = envelopeValue == 0.0f;
  // Queued ahead of the new value, since a driven plug cannot be set. An envelope of 0.5 is left
  // alone.
  if (lift && !envelopeSource.isNull()) clear_.disconnect(envelopeSource, envelope);
  if (lift) clear_.newPlugValueFloat(envelope, 1.0f);
  queueStoredArraysRemoval(node, clear_);
  clear_.disconnect(preSource, preMesh);

  if (points) queueStoredArraysWrite(node, *points, write_);
  write_.connect(preSource, preMesh);
  if (lift) write_.newPlugValueFloat(envelope, envelopeValue);
  if (lift && !envelopeSource.isNull()) write_.connect(envelopeSource, envelope);
}

MStatus StoredBindingSwap::evaluateOnce() {
  MFnDependencyNode fn(node_);
  // The node's status is its own: with preMesh off it fails by design.
  fn.findPlug("outputGeometry", true).elementByLogicalIndex(k_).asMObject();
  return MStatus::kSuccess;
}

MStatus StoredBindingSwap::apply() {
  MStatus s = clear_.doIt();
  if (s) s = evaluateOnce();
  if (s) s = write_.doIt();
  return s;
}

MStatus StoredBindingSwap::takeBack() {
  // Undoing write_ first cuts preMesh again and puts a lifted envelope back to 1, the state
  // evaluateOnce needs.
  MStatus s = write_.undoIt();
  if (s) s = evaluateOnce();
  if (s) s = clear_.undoIt();
  return s;
}
