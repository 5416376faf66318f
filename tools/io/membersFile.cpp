#include "io/membersFile.h"

#include <utility>

#include "io/indexLines.h"
#include "io/nulBytes.h"
#include "binding/readFile.h"
#include "io/textScan.h"

namespace quil::io {

bool parseMembers(std::string_view text, const std::string& name, std::size_t vertexCount,
                  std::vector<int32_t>& members, std::string& error) {
  if (!checkNoNulBytes(text, name, error)) return false;
  IndexLines lines(text, name, vertexCount);
  while (lines.next()) {
    std::size_t at = 0;
    const std::string_view token = nextToken(lines.content(), at);
    if (token.empty()) continue;
    if (!nextToken(lines.content(), at).empty()) return lines.fail("one vertex index per line", error);
    if (!lines.index(token, error)) return false;
  }
  // A set without members would deform nothing while the run looked as if it had.
  if (lines.listedCount() == 0) {
    error = name + ": no vertex is a member";
    return false;
  }
  std::vector<int32_t> ascending;
  ascending.reserve(lines.listedCount());
  for (std::size_t v = 0; v < vertexCount; ++v) {
    if (lines.listed(v)) ascending.push_back(static_cast<int32_t>(v));
  }
  members = std::move(ascending);
  return true;
}

bool readMembers(const std::string& path, std::size_t vertexCount, std::vector<int32_t>& members, std::string& error) {
  std::string text;
  if (!readFile(path, text, error)) return false;
  return parseMembers(text, path, vertexCount, members, error);
}

}  // namespace quil::io
