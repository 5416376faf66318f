#pragma once
#include <cstdint>

#include <maya/MObject.h>

#include "binding/bindingFile.h"

/// hostBindingKey of BASE and PRE as the host holds them, read from their mesh data one list at a time:
/// the key that whole copies of them give, without either mesh held whole beside the host's own.
/// @param[in] baseData  BASE's mesh data, as a mesh plug gives it
/// @param[in] preData   PRE's
uint64_t hostMeshKey(quil::io::BindingMethod method, const MObject& baseData, const MObject& preData);
