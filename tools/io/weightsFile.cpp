#include "io/weightsFile.h"

#include <utility>

#include "io/parseNumber.h"
#include "io/readFile.h"
#include "io/textScan.h"

namespace quil::io {

bool parseWeights(std::string_view text, const std::string& name, std::size_t expectedCount,
                  std::vector<float>& weights, std::string& error)
{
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

bool readWeights(const std::string& path, std::size_t expectedCount, std::vector<float>& weights, std::string& error)
{
  std::string text;
  if (!readFile(path, text, error)) return false;
  return parseWeights(text, path, expectedCount, weights, error);
}

std::optional<float> parseFloatArg(std::string_view text)
{
  float value = 0.0f;
  if (parseFloat(text, value) != NumberStatus::ok) return std::nullopt;
  return value;
}

}  // namespace quil::io
