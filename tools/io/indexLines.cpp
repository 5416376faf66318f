/*
 * Walks text line by line, turns tokens into checked vertex indices and records the line that
 * listed each vertex. next() must come first, as it sets the line that error messages name. Each
 * reader has its own position and line count, so pieces of one text can be read independently.
 * ListedVertices then finds repeats across them.
 */
#include "tools/io/indexLines.h"

#include <charconv>
#include <system_error>

#include "tools/io/textScan.h"

namespace quil::io {

IndexLines::IndexLines(std::string_view text, const std::string& name, std::size_t vertexCount)
    : text_(text), name_(name), vertexCount_(vertexCount) {}

IndexLines::IndexLines(std::string_view text, const std::string& name, std::size_t vertexCount, const TextPiece& piece)
    : text_(text.substr(0, piece.end)),
      name_(name),
      vertexCount_(vertexCount),
      pos_(piece.begin),
      lineNumber_(piece.lineBase) {}

bool IndexLines::next() {
  if (pos_ >= text_.size()) return false;
  std::string_view line = nextLine(text_, pos_);
  ++lineNumber_;
  const std::size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  content_ = trimBlanks(line);
  // A line with only a comment has empty content yet does not count as empty.
  empty_ = content_.empty() && hash == std::string_view::npos;
  return true;
}

std::optional<std::size_t> IndexLines::index(std::string_view token, std::string& error) const {
  const auto outOfRange = [&](const std::string& shown) {
    fail("vertex index " + shown + " out of range (" + counted(vertexCount_, "vertex", "vertices") + ")", error);
    return std::nullopt;
  };
  std::size_t index = 0;
  const char* const last = token.data() + token.size();
  const auto [end, ec] = std::from_chars(token.data(), last, index);
  // An overflowing number still has all its digits consumed, so it passes here and is reported as
  // out of range; "12x" and "-1" are refused.
  if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    fail(quoteToken(token) + " is not a vertex index (a whole number from 0)", error);
    return std::nullopt;
  }
  // Digits past any count are echoed cut short; a readable index is shown as the number it is.
  if (ec == std::errc::result_out_of_range) return outOfRange(quoteToken(token));
  if (index >= vertexCount_) return outOfRange(std::to_string(index));
  return index;
}

bool IndexLines::fail(std::size_t line, const std::string& reason, std::string& error) const {
  error = name_ + ":" + std::to_string(line) + ": " + reason;
  return false;
}

ListedVertices::ListedVertices(const std::string& name, std::size_t vertexCount)
    : name_(name), vertexCount_(vertexCount) {}

bool ListedVertices::note(const ListedIndex& listed, std::string& error) {
  if (listedOn_.empty()) listedOn_.assign(vertexCount_, 0);
  // The index is not checked here: it must already be below the vertex count, as index() ensures.
  std::size_t& first = listedOn_[listed.index];
  if (first != 0) {
    error = name_ + ":" + std::to_string(listed.line) + ": vertex " + std::to_string(listed.index) +
            " is listed twice (first on line " + std::to_string(first) + ")";
    return false;
  }
  // Line numbers start at 1, which leaves 0 free to mark an unlisted vertex.
  first = listed.line;
  ++count_;
  return true;
}

}  // namespace quil::io
