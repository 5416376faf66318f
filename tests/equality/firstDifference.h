#pragma once
// Where two module runs part ways.
#include <string>
#include <vector>

#include "tests/equality/moduleRun.h"

namespace equality {

/// Compares two runs: statuses, transcript lines, the stored attributes (logical indices and
/// value bits) and the output points (bits).
/// @param[in] fast  run through the module with the fast search
/// @param[in] reference  run through the module with the reference search
/// @return empty when they agree throughout, else one line per part that differs, naming
///   the first difference in it with both values
std::string firstDifference(const ModuleRun& fast, const ModuleRun& reference);

}  // namespace equality
