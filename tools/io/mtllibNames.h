#pragma once

#include <filesystem>
#include <vector>

#include "binding/objMesh.h"
#include "tools/io/objWriter.h"

namespace quil::io {

/// What makes base's mtllib lines name, from another folder, the files they name from base's folder: each
/// relative name written relative to outFolder. Absolute names are kept, and so is a name whose new form
/// holds a blank or '#', which the line could not hold; the blanks between names and the rest of the line
/// stay as they are.
/// @param[in] base        mesh read with its text kept
/// @param[in] baseFolder  absolute folder base was read from, symbolic links resolved
/// @param[in] outFolder   absolute folder of the file to be written, likewise
/// @return one replacement per mtllib line that changes, in text order
std::vector<TextReplacement> mtllibReplacements(const ObjMesh& base, const std::filesystem::path& baseFolder,
                                                const std::filesystem::path& outFolder);

}  // namespace quil::io
