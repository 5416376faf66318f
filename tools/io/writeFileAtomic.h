#pragma once

#include "common/writeFileAtomic.h"

namespace quil::io {

/// The project's one atomic writer (common/writeFileAtomic.h), under the name the tools use.
using quil::common::writeFileAtomic;

}  // namespace quil::io
