/*
 * Builds module paths by going two folders up from the running executable's folder, then down into
 * plugins and the folder of the API level.
 */
#include "tools/quilmorph/selfPath.h"

#include <unistd.h>

#include <vector>

std::string executableDir() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return std::string();
  // readlink writes no terminating null, so the length must come from n.
  std::string path(buf.data(), static_cast<size_t>(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string modulePath(const std::string& plugin, SearchKind search, ApiLevel api) {
  if (!plugin.empty()) return plugin;
  const std::string dir = executableDir();
  // The reference search has the same module file name and differs only by an extra folder.
  if (search == SearchKind::reference)
    return dir + "/../../plugins/reference/" + apiLevelName(api) + "/quilMorphDeformer.so";
  return dir + "/../../plugins/" + apiLevelName(api) + "/quilMorphDeformer.so";
}

std::string toolsModulePath(ApiLevel api) {
  return executableDir() + "/../../plugins/" + apiLevelName(api) + "/quilMorphTools.so";
}
