#include "io/membersFile.h"

#include <charconv>
#include <utility>

#include "io/readFile.h"
#include "io/textScan.h"

namespace quil::io {

bool parseMembers(std::string_view text, const std::string& name, std::size_t vertexCount,
                  std::vector<int32_t>& members, std::string& error) {
  const auto lineError = [&](std::size_t number, const std::string& reason) {
    error = name + ":" + std::to_string(number) + ": " + reason;
    return false;
  };
  // Line of each listed vertex (0 while unlisted), for the message on a repeat; read in ascending order at the end.
  std::vector<std::size_t> listedOn(vertexCount, 0);
  std::size_t listed = 0;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::string_view line = nextLine(text, pos);
    ++lineNumber;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::size_t at = 0;
    const std::string_view token = nextToken(line, at);
    if (token.empty()) continue;
    if (!nextToken(line, at).empty()) return lineError(lineNumber, "one vertex index per line");
    unsigned long long index = 0;
    const auto parsed = std::from_chars(token.data(), token.data() + token.size(), index);
    if (parsed.ec == std::errc::result_out_of_range) {
      return lineError(lineNumber, "vertex " + quoteToken(token) + " is out of range (" +
                                       counted(vertexCount, "vertex", "vertices") + ")");
    }
    if (parsed.ec != std::errc() || parsed.ptr != token.data() + token.size()) {
      return lineError(lineNumber, quoteToken(token) + " is not a vertex index (a whole number from 0)");
    }
    if (index >= vertexCount) {
      return lineError(lineNumber, "vertex " + std::to_string(index) + " is out of range (" +
                                       counted(vertexCount, "vertex", "vertices") + ")");
    }
    std::size_t& first = listedOn[static_cast<std::size_t>(index)];
    if (first != 0) {
      return lineError(lineNumber, "vertex " + std::to_string(index) + " is listed twice (first on line " +
                                       std::to_string(first) + ")");
    }
    first = lineNumber;
    ++listed;
  }
  std::vector<int32_t> ascending;
  ascending.reserve(listed);
  for (std::size_t v = 0; v < vertexCount; ++v) {
    if (listedOn[v] != 0) ascending.push_back(static_cast<int32_t>(v));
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
