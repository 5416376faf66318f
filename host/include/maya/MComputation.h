/*
 * Declares a progress display bracketed by beginComputation and endComputation, with a range, a
 * current value and an interrupt query for use in between.
 */
#pragma once
#include <maya/MStatus.h>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// A long computation with a progress display.
class MComputation {
 public:
  MComputation();
  virtual ~MComputation();
  void beginComputation(bool showProgressBar = false, bool isInterruptable = true, bool useWaitCursor = true);
  bool isInterruptRequested();
  void endComputation();
  MStatus setProgressRange(const int minValue, const int maxValue);
  MStatus setProgress(const int value);
  int progress(MStatus* ReturnStatus = nullptr) const;
  int progressMin(MStatus* ReturnStatus = nullptr) const;
  int progressMax(MStatus* ReturnStatus = nullptr) const;

 private:
  int progress_ = 0;
  int min_ = 0;
  // With min_ this gives a default range of 0 to 100, so progress then reads as a percentage.
  int max_ = 100;
  bool running_ = false;
};

QUIL_API_NAMESPACE_CLOSE
