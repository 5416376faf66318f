#pragma once
#include <string>
#include <vector>

namespace quil::common {

/// Removes the files' names at once and, when there are enough of them to be worth a fork of this process,
/// leaves freeing what they held to a detached process of its own, which ends as soon as the file system
/// is done. On file systems that discard freed blocks as they free them, a large file's last name takes
/// about a millisecond to go, which a run replacing many frames would otherwise wait for at its very end.
/// The caller keeps no descriptor of them. Where a file cannot be opened, or no process can be started,
/// its space is freed here, as a plain unlink frees it.
void unlinkFreeingDetached(const std::vector<std::string>& paths);

}  // namespace quil::common
