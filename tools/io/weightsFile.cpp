#include "tools/io/weightsFile.h"

#include <optional>
#include <utility>

#include "binding/readFile.h"
#include "binding/runPieces.h"
#include "tools/io/indexLines.h"
#include "tools/io/nulBytes.h"
#include "tools/io/parseNumber.h"
#include "tools/io/textScan.h"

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

// One piece's lines up to its first bad one. In pairs, an index is kept before its weight is read, so
// that the join finds it listed twice before it finds the weight bad, as a line is read left to right.
struct WeightsPiece {
  std::vector<ListedIndex> indices;
  std::vector<float> values;
  std::string error;
  // for one weight a line: the first line that holds a weight, and the first empty line after the
  // last such line (or the piece's first, where none holds one); 0 for none
  std::size_t firstWeightLine = 0;
  std::size_t trailingEmptyLine = 0;
};

// Two blank-separated tokens: a 0-based vertex index and its weight.
void readPairs(IndexLines& lines, WeightsPiece& out) {
  while (lines.next()) {
    const std::string_view line = lines.content();
    if (line.empty()) continue;
    std::size_t at = 0;
    const std::string_view indexToken = nextToken(line, at);
    const std::string_view weightToken = nextToken(line, at);
    if (weightToken.empty() || !nextToken(line, at).empty()) {
      lines.fail(quoteToken(line) + " is not a vertex index and a weight", out.error);
      return;
    }
    const std::optional<std::size_t> index = lines.index(indexToken, out.error);
    if (!index) return;
    out.indices.push_back({*index, lines.lineNumber()});
    float value = 0.0f;
    if (const auto problem = readWeight(weightToken, value)) {
      lines.fail(*problem, out.error);
      return;
    }
    out.values.push_back(value);
  }
}

// Empty lines are only allowed at the end: one in the middle would shift every later weight.
void readSequence(IndexLines& lines, WeightsPiece& out) {
  std::size_t pendingEmptyLine = 0;
  while (lines.next()) {
    const std::string_view line = lines.content();
    if (lines.empty()) {
      if (pendingEmptyLine == 0) pendingEmptyLine = lines.lineNumber();
      continue;
    }
    if (line.empty()) continue;  // a comment alone
    if (out.firstWeightLine == 0) out.firstWeightLine = lines.lineNumber();
    if (pendingEmptyLine != 0) {
      lines.fail(pendingEmptyLine, "empty line between weights", out.error);
      return;
    }
    float value = 0.0f;
    if (const auto problem = readWeight(line, value)) {
      lines.fail(*problem, out.error);
      return;
    }
    out.values.push_back(value);
  }
  out.trailingEmptyLine = pendingEmptyLine;
}

bool joinPairs(std::vector<WeightsPiece>& pieces, const std::string& name, std::size_t expectedCount,
               std::vector<float>& weights, std::string& error) {
  std::vector<float> parsed(expectedCount, 0.0f);
  ListedVertices listed(name, expectedCount);
  for (WeightsPiece& piece : pieces) {
    for (std::size_t k = 0; k < piece.indices.size(); ++k) {
      if (!listed.note(piece.indices[k], error)) return false;
      if (k < piece.values.size()) parsed[piece.indices[k].index] = piece.values[k];
    }
    if (!piece.error.empty()) {
      error = std::move(piece.error);
      return false;
    }
  }
  weights = std::move(parsed);
  return true;
}

// An empty line that no piece saw followed by a weight may still be: the next piece with one shows it.
bool joinSequence(std::vector<WeightsPiece>& pieces, const std::string& name, std::size_t expectedCount,
                  std::vector<float>& weights, std::string& error) {
  std::vector<float> parsed;
  parsed.reserve(expectedCount);
  std::size_t pendingEmptyLine = 0;
  for (WeightsPiece& piece : pieces) {
    if (pendingEmptyLine != 0 && piece.firstWeightLine != 0) {
      error = name + ":" + std::to_string(pendingEmptyLine) + ": empty line between weights";
      return false;
    }
    if (!piece.error.empty()) {
      error = std::move(piece.error);
      return false;
    }
    if (piece.firstWeightLine != 0 || pendingEmptyLine == 0) pendingEmptyLine = piece.trailingEmptyLine;
    parsed.insert(parsed.end(), piece.values.begin(), piece.values.end());
    std::vector<float>().swap(piece.values);
  }
  if (parsed.size() != expectedCount) {
    error = name + ": " + counted(parsed.size(), "weight", "weights") + " for " +
            counted(expectedCount, "vertex", "vertices");
    return false;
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
                  std::vector<float>& weights, std::string& error, std::size_t pieces) {
  if (!checkNoNulBytes(text, name, error)) return false;
  const bool pairs = holdsPairs(text, name);
  const std::vector<TextPiece> cut = numberedPieces(text, pieces);
  std::vector<WeightsPiece> read(cut.size());
  runPieces(cut.size(), [&](std::size_t k) {
    IndexLines lines(text, name, expectedCount, cut[k]);
    if (!pairs) read[k].values.reserve(expectedCount / cut.size() + 1);
    pairs ? readPairs(lines, read[k]) : readSequence(lines, read[k]);
  });
  return pairs ? joinPairs(read, name, expectedCount, weights, error)
               : joinSequence(read, name, expectedCount, weights, error);
}

bool readWeights(const std::string& path, std::size_t expectedCount, std::vector<float>& weights, std::string& error,
                 std::uint64_t maxBytes) {
  std::string text;
  if (!readFile(path, text, error, maxBytes)) return false;
  return parseWeights(text, path, expectedCount, weights, error);
}

}  // namespace quil::io
