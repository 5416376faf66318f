#pragma once

#include "tools/quilmorph/deformOptions.h"

/// `quilmorph deform`: reads the inputs, binds or restores, evaluates each frame, writes OUT and the rest,
/// and commits it all. Returns the exit status, with one error line written to stderr when it is not 0.
int runDeform(const DeformOptions& options);

/// `quilmorph bind`: makes a binding file for BASE on PRE, deforming nothing. Same exit statuses as
/// runDeform.
int runBind(const BindOptions& options);
