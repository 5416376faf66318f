/*
 * Finds the first vertex with a NaN or infinite coordinate and stops there, so the message names a
 * single vertex.
 */
#include "tools/quilmorph/finitePositions.h"

#include <cmath>
#include <cstdio>

bool checkFinitePositions(const std::vector<double>& xyz, const std::string& base, std::string& error) {
  for (size_t k = 0; k + 2 < xyz.size(); k += 3) {
    if (std::isfinite(xyz[k]) && std::isfinite(xyz[k + 1]) && std::isfinite(xyz[k + 2])) continue;
    char position[128];
    std::snprintf(position, sizeof position, "(%g %g %g)", xyz[k], xyz[k + 1], xyz[k + 2]);
    const size_t vertex = k / 3;
    error = "vertex " + std::to_string(vertex) + " (v line " + std::to_string(vertex + 1) + " of " + base +
            ") would move to " + position + ", which is not finite; nothing is written";
    return false;
  }
  return true;
}
