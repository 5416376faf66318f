/*
 * Builds a comparable text for a path; the "inode" and "path" prefixes keep the two forms from
 * ever matching each other.
 */
#include "tools/quilmorph/fileIdentity.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>

#include "common/filePath.h"

std::string fileIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0)
    return "inode " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
  std::string target;
  std::string ignored;
  if (!quil::common::followLinks(path, target, ignored)) target = path;
  const std::string directory = quil::common::directoryOf(target);
  std::vector<char> resolved(PATH_MAX + 1);
  // A bare name has an empty directory and resolves against the current one: "out.obj" in /work
  // gives "path /work/out.obj".
  if (::realpath(directory.empty() ? "." : directory.c_str(), resolved.data()) == nullptr) return "path " + target;
  return "path " + std::string(resolved.data()) + "/" + quil::common::nameOf(target);
}
