#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// A mesh's faces as the reader gives them: corner counts, and vertex indices one per corner.
struct FaceLists {
  const std::vector<std::int32_t>& counts;
  const std::vector<std::int32_t>& vertices;
};

/// Checks that TARGET is PRE in another pose: the same number of faces, and face k of TARGET lists the
/// same vertices in the same order as face k of PRE. UV and normal indices are not compared: a posed
/// export writes new normals. The message names the first face that differs by its line in both files
/// (read again for it; a file that cannot be read again is named by the face's number).
/// @param[in]  pre, prePath        PRE's faces and file
/// @param[in]  target, targetPath  TARGET's faces and file
/// @param[in]  maxBytes            the most a file read again may hold, as it was read
/// @param[out] error               the reason when the faces differ
/// @return true when the faces are the same
bool checkSameFaces(const FaceLists& pre, const std::string& prePath, const FaceLists& target,
                    const std::string& targetPath, std::uint64_t maxBytes, std::string& error);
