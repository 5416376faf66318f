#pragma once

#include "tools/quilmorph/deformOptions.h"

/// Runs the deformer as the options say; returns the exit status and has
/// written one error line to stderr when it is not 0.
int runDeform(const DeformOptions& options);

/// Makes a binding file for BASE on PRE without deforming anything (`quilmorph bind`); target and out
/// are not used. Same exit statuses as runDeform.
int runBind(const DeformOptions& options);
