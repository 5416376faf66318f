#include "io/weightsFile.h"

#include <utility>

#include "io/indexLines.h"
#include "io/nulBytes.h"
#include "io/parseNumber.h"
#include "binding/readFile.h"
#include "io/textScan.h"

namespace quil::io {

namespace {

// Reads a weight token into value; what is wrong with it, or nothing.
std::optional<std::string> readWeight(std::string_view token, float& value) {
  switch (parseFloat(token, value)) {
    case NumberStatus::ok: return std::nullopt;
    case NumberStatus::notANumber: break;
    case NumberStatus::notFinite: return "weight " + quoteToken(token) + " is not finite";
  }
  return quoteToken(token) + " is not a number";
}

// Two blank-separated tokens: a 0-based vertex index and its weight.
bool parsePairs(std::string_view text, const std::string& name, std::size_t expectedCount, std::vector<float>& weights,
                std::string& error) {
  std::vector<float> parsed(expectedCount, 0.0f);
  IndexLines lines(text, name, expectedCount);
  while (lines.next()) {
    const std::string_view line = lines.content();
    if (line.empty()) continue;
    std::size_t at = 0;
    const std::string_view indexToken = nextToken(line, at);
    const std::string_view weightToken = nextToken(line, at);
    if (weightToken.empty() || !nextToken(line, at).empty())
      return lines.fail(quoteToken(line) + " is not a vertex index and a weight", error);
    const std::optional<std::size_t> index = lines.index(indexToken, error);
    if (!index) return false;
    if (const auto problem = readWeight(weightToken, parsed[*index])) return lines.fail(*problem, error);
  }
  weights = std::move(parsed);
  return true;
}

// The form of the first line that holds something: one token is a weight per line, two a pair.
bool holdsPairs(std::string_view text, const std::string& name) {
  IndexLines lines(text, name, 0);
  while (lines.next()) {
    if (lines.content().empty()) continue;
    std::size_t at = 0;
    nextToken(lines.content(), at);
    return !nextToken(lines.content(), at).empty() && nextToken(lines.content(), at).empty();
  }
  return false;
}

}  // namespace

bool parseWeights(std::string_view text, const std::string& name, std::size_t expectedCount,
                  std::vector<float>& weights, std::string& error) {
  if (!checkNoNulBytes(text, name, error)) return false;
  if (holdsPairs(text, name)) return parsePairs(text, name, expectedCount, weights, error);
  std::vector<float> parsed;
  parsed.reserve(expectedCount);
  // Empty lines are only allowed at the end: one in the middle would shift every later weight.
  std::size_t pendingBlankLine = 0;
  IndexLines lines(text, name, expectedCount);
  while (lines.next()) {
    const std::string_view line = lines.content();
    if (lines.empty()) {
      if (pendingBlankLine == 0) pendingBlankLine = lines.lineNumber();
      continue;
    }
    if (line.empty()) continue;  // a comment alone
    if (pendingBlankLine != 0) return lines.fail(pendingBlankLine, "empty line between weights", error);
    float value = 0.0f;
    if (const auto problem = readWeight(line, value)) return lines.fail(*problem, error);
    parsed.push_back(value);
  }
  if (parsed.size() != expectedCount) {
    error = name + ": " + counted(parsed.size(), "weight", "weights") + " for " +
            counted(expectedCount, "vertex", "vertices");
    return false;
  }
  weights = std::move(parsed);
  return true;
}

bool readWeights(const std::string& path, std::size_t expectedCount, std::vector<float>& weights, std::string& error) {
  std::string text;
  if (!readFile(path, text, error)) return false;
  return parseWeights(text, path, expectedCount, weights, error);
}

std::optional<float> parseFloatArg(std::string_view text) {
  float value = 0.0f;
  if (parseFloat(text, value) != NumberStatus::ok) return std::nullopt;
  return value;
}

}  // namespace quil::io
