#include "io/weightsFile.h"

#include <charconv>
#include <system_error>
#include <utility>

#include "io/nulBytes.h"
#include "io/parseNumber.h"
#include "io/readFile.h"
#include "io/textScan.h"

namespace quil::io {

namespace {

const auto kIsComment = [](std::string_view line) { return line.starts_with('#'); };

// Two blank-separated tokens: a 0-based vertex index and its weight.
bool parsePairs(std::string_view text, const std::string& name, std::size_t expectedCount, std::vector<float>& weights,
                std::string& error) {
  const auto lineError = [&](std::size_t number, const std::string& reason) {
    error = name + ":" + std::to_string(number) + ": " + reason;
    return false;
  };
  std::vector<float> parsed(expectedCount, 0.0f);
  // The line each vertex was given on, 0 while it is not listed.
  std::vector<std::size_t> listedOn(expectedCount, 0);
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::string_view line = trimBlanks(nextLine(text, pos));
    ++lineNumber;
    if (line.empty() || kIsComment(line)) continue;
    std::size_t at = 0;
    const std::string_view indexToken = nextToken(line, at);
    const std::string_view weightToken = nextToken(line, at);
    if (weightToken.empty() || !nextToken(line, at).empty())
      return lineError(lineNumber, quoteToken(line) + " is not a vertex index and a weight");
    std::size_t index = 0;
    const char* const last = indexToken.data() + indexToken.size();
    const auto [end, ec] = std::from_chars(indexToken.data(), last, index);
    if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range))
      return lineError(lineNumber, quoteToken(indexToken) + " is not a vertex index");
    if (ec == std::errc::result_out_of_range || index >= expectedCount)
      return lineError(lineNumber, "vertex index " + std::string(indexToken) + " out of range (" +
                                       counted(expectedCount, "vertex", "vertices") + ")");
    if (listedOn[index] != 0)
      return lineError(lineNumber, "vertex " + std::to_string(index) + " is listed twice (first on line " +
                                       std::to_string(listedOn[index]) + ")");
    float value = 0.0f;
    switch (parseFloat(weightToken, value)) {
      case NumberStatus::ok: break;
      case NumberStatus::notANumber: return lineError(lineNumber, quoteToken(weightToken) + " is not a number");
      case NumberStatus::notFinite:
        return lineError(lineNumber, "weight " + quoteToken(weightToken) + " is not finite");
    }
    parsed[index] = value;
    listedOn[index] = lineNumber;
  }
  weights = std::move(parsed);
  return true;
}

// The form of the first line that holds something: one token is a weight per line, two a pair.
bool holdsPairs(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::string_view line = trimBlanks(nextLine(text, pos));
    if (line.empty() || kIsComment(line)) continue;
    std::size_t at = 0;
    nextToken(line, at);
    return !nextToken(line, at).empty() && nextToken(line, at).empty();
  }
  return false;
}

}  // namespace

bool parseWeights(std::string_view text, const std::string& name, std::size_t expectedCount,
                  std::vector<float>& weights, std::string& error) {
  if (!checkNoNulBytes(text, name, error)) return false;
  if (holdsPairs(text)) return parsePairs(text, name, expectedCount, weights, error);
  const auto lineError = [&](std::size_t number, const std::string& reason) {
    error = name + ":" + std::to_string(number) + ": " + reason;
    return false;
  };
  std::vector<float> parsed;
  parsed.reserve(expectedCount);
  // Empty lines are only allowed at the end: one in the middle would shift every later weight.
  std::size_t pendingBlankLine = 0;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::string_view line = trimBlanks(nextLine(text, pos));
    ++lineNumber;
    if (kIsComment(line)) continue;
    if (line.empty()) {
      if (pendingBlankLine == 0) pendingBlankLine = lineNumber;
      continue;
    }
    if (pendingBlankLine != 0) return lineError(pendingBlankLine, "empty line between weights");
    float value = 0.0f;
    switch (parseFloat(line, value)) {
      case NumberStatus::ok: break;
      case NumberStatus::notANumber: return lineError(lineNumber, quoteToken(line) + " is not a number");
      case NumberStatus::notFinite: return lineError(lineNumber, "weight " + quoteToken(line) + " is not finite");
    }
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
