#pragma once
// Classes that base class operations of the later levels take or give, complete only
// in the host's own sources: plug-in code sees them declared, never defined, as the
// stand-in does not provide their headers.
#include <maya/MTypes.h>

#if MAYA_API_VERSION >= 20240000
QUIL_API_NAMESPACE_OPEN

/// A range of times; the stand-in host evaluates at one time only.
class MTimeRange {};

/// Maps indices of a whole geometry to those of the subset a deformer affects.
class MIndexMapper {};

QUIL_API_NAMESPACE_CLOSE
#endif
