#pragma once
// One scene evaluated through one module in a session of its own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/equality/equalityScenes.h"

namespace equality {

/// The elements of one numeric array attribute.
struct ArrayContents {
  std::vector<uint32_t> logical;
  std::vector<double> values;
};

/// The six stored attributes, in this order.
inline const std::array<const char*, 6> kStoredArrays = {"pointsA",  "pointsB",  "pointsC",
                                                         "weightsA", "weightsB", "weightsC"};

/// What a module left behind: the host transcript, the status of each evaluation, the stored
/// attributes after the first one and the output points after each.
struct ModuleRun {
  std::string error;  ///< set when the session could not be set up; nothing else is then filled
  std::vector<std::string> lines;
  std::vector<int> statuses;
  std::array<ArrayContents, 6> arrays;
  std::vector<std::vector<double>> outputs;
};

/// Loads the module into a fresh session, binds the scene (relative mode, envelope 0.75) and
/// evaluates it, then evaluates again in absolute mode from the stored binding.
/// @param[in] modulePath  path of the quilMorphDeformer module
/// @param[in] scene  meshes and weights
/// @return the run's results
ModuleRun runModule(const std::string& modulePath, const EqualityScene& scene);

}  // namespace equality
