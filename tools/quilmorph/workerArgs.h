#pragma once
#include <string>
#include <vector>

#include "tools/quilmorph/deformOptions.h"

/// The argument list of a worker: this executable, the run's deform options with the binding to restore,
/// its host log (empty: none), its frames, and how many processes share the run (its --jobs).
std::vector<std::string> workerArgs(const DeformOptions& o, const std::string& binding, const std::string& hostLog,
                                    const WorkerFrames& given, int processes);
