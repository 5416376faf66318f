#pragma once
#include <cstdint>
#include <vector>

#include <maya/MObject.h>
#include <quilhost/session.h>

#include "binding/bindingFile.h"

/// The node's six stored attributes as a binding file's contents: a point without data of its own is
/// unbound. The key, method and limit are left for the caller.
quil::io::StoredBinding readStoredBinding(quilhost::Session& session, const MObject& node, uint32_t baseCount,
                                          uint32_t targetCount);

/// Gives the node these points through its six stored attributes, written whole, as a saved scene gives them
/// back; false when the host refuses one of them.
bool writeStoredBinding(quilhost::Session& session, const MObject& node,
                        const std::vector<quil::Correspondence>& points);
