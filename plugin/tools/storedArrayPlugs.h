#pragma once
#include <cstddef>
#include <vector>

#include <maya/MDGModifier.h>
#include <maya/MObject.h>

#include "binding/bindingFile.h"

/// Array k of the node's six stored arrays (kStoredArrayNames's order), as its plugs hold it.
/// @param[out] array  logical indices ascending and their values, replaced
void readStoredArray(const MObject& node, std::size_t k, quil::io::StoredArray& array);

/// Queues on the modifier the removal of every element of the node's six stored arrays.
void queueStoredArraysRemoval(const MObject& node, MDGModifier& modifier);

/// Queues on the modifier the writing of the six arrays that give the node these points, as a saved scene
/// holds them (storedArraysFromPoints): the arrays must be empty when the modifier runs.
void queueStoredArraysWrite(const MObject& node, const std::vector<quil::Correspondence>& points,
                            MDGModifier& modifier);
