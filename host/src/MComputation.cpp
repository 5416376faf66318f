/*
 * Keeps the running flag, range and current value of a long operation and emits a host event for
 * each change, so that progress can be followed from outside. The getters read back the stored
 * values and emit nothing. No order of calls is enforced, and an interrupt is never reported.
 */
#include <maya/MComputation.h>

#include "host/src/hostState.h"

using quilhost::HostEvent;

MComputation::MComputation() = default;
MComputation::~MComputation() = default;

void MComputation::beginComputation(bool showProgressBar, bool isInterruptable, bool useWaitCursor) {
  running_ = true;
  quilhost_detail::emit({HostEvent::Kind::ProgressBegin, {}, 0, 0, {showProgressBar, isInterruptable, useWaitCursor}});
}

bool MComputation::isInterruptRequested() { return false; }

void MComputation::endComputation() {
  running_ = false;
  quilhost_detail::emit({HostEvent::Kind::ProgressEnd, {}});
}

MStatus MComputation::setProgressRange(const int minValue, const int maxValue) {
  // The range is taken as given: a minimum above the maximum is accepted, and progress_ is not
  // clamped to the new limits.
  min_ = minValue;
  max_ = maxValue;
  quilhost_detail::emit({HostEvent::Kind::ProgressRange, {}, minValue, maxValue});
  return MStatus::kSuccess;
}

MStatus MComputation::setProgress(const int value) {
  progress_ = value;
  quilhost_detail::emit({HostEvent::Kind::ProgressSet, {}, value});
  return MStatus::kSuccess;
}

namespace {
int reported(int value, MStatus* ReturnStatus) {
  if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
  return value;
}
}  // namespace

int MComputation::progress(MStatus* ReturnStatus) const { return reported(progress_, ReturnStatus); }
int MComputation::progressMin(MStatus* ReturnStatus) const { return reported(min_, ReturnStatus); }
int MComputation::progressMax(MStatus* ReturnStatus) const { return reported(max_, ReturnStatus); }
