#pragma once
#include <string>

namespace quilhost_detail {

/// Reads the text of the exported data item MApiVersion from a module file
/// without loading it, so that a module of another API level (whose host
/// libraries this process does not hold) is refused with a clear reason.
/// @return false with a reason when the file is no ELF module or exports no MApiVersion
bool readModuleApiVersion(const std::string& path, std::string& version, std::string& error);

}  // namespace quilhost_detail
