#pragma once
#include <string>
#include <vector>

/// Refuses a result that cannot be written as a mesh: a position that is not finite (a change too
/// large for a double, for instance), which no reader would take back.
/// @param[in]  xyz    #V by 3 positions, x y z per vertex
/// @param[in]  base   the base mesh's file name, for the message
/// @param[out] error  names the first such vertex by its index and its v line
/// @return true when every coordinate is finite
bool checkFinitePositions(const std::vector<double>& xyz, const std::string& base, std::string& error);
