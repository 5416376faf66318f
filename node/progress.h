#pragma once
#include <maya/MTypes.h>
#if MAYA_API_VERSION >= 201600
#include <maya/MComputation.h>
#endif

/// The progress display of a first build: the host's progress window driven by
/// commands at level 201502, the host's computation object from 201600 on.
/// One lives for one evaluation; at 201600 its computation object is made with it.
class ProgressDisplay {
 public:
  /// Starts the display on a scale of 0 to 25.
  void progressBegin();
  /// Shows step stepCounter (the 201502 window just advances by one).
  void progressStep(int stepCounter);
  /// Ends a display that progressBegin started; does nothing otherwise.
  void progressEnd();

 private:
#if MAYA_API_VERSION >= 201600
  MComputation computation_;
#endif
  bool begun_ = false;
};
