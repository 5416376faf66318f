#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding/textPieces.h"

namespace quil::io {

/// Reads the lines of a membership or weights file: '#' and what follows it on a line is a comment;
/// lines end in LF or CRLF; blanks around tokens are allowed. Each line is given without its comment
/// and surrounding blanks.
class IndexLines {
 public:
  /// Reads the whole text.
  /// @param[in] text         the whole text (kept by reference: it must outlive the reader)
  /// @param[in] name         file name used in messages
  /// @param[in] vertexCount  every index must be below it
  IndexLines(std::string_view text, const std::string& name, std::size_t vertexCount);

  /// Reads one piece of the text, its lines numbered as in the whole text.
  IndexLines(std::string_view text, const std::string& name, std::size_t vertexCount, const TextPiece& piece);

  /// Moves to the next line.
  /// @return false past the last line
  bool next();

  /// The current line without its comment and surrounding blanks.
  std::string_view content() const { return content_; }

  /// Whether the current line holds nothing at all, not even a comment.
  bool empty() const { return empty_; }

  /// The current line's number, from 1.
  std::size_t lineNumber() const { return lineNumber_; }

  /// Reads a token of the current line as a vertex index below the count; whether another line lists it
  /// too is for ListedVertices to tell.
  /// @param[in]  token  the token
  /// @param[out] error  "<name>:<line>: <reason>" (not an index, out of range)
  /// @return the index, or nothing
  std::optional<std::size_t> index(std::string_view token, std::string& error) const;

  /// Sets error to "<name>:<line>: <reason>".
  /// @return false
  bool fail(std::size_t line, const std::string& reason, std::string& error) const;

  /// As fail(line, ...) on the current line.
  bool fail(const std::string& reason, std::string& error) const { return fail(lineNumber_, reason, error); }

 private:
  std::string_view text_;
  const std::string& name_;
  std::size_t vertexCount_;
  std::size_t pos_ = 0;
  std::size_t lineNumber_ = 0;
  std::string_view content_;
  bool empty_ = true;
};

/// A vertex index as read on its line.
struct ListedIndex {
  std::size_t index = 0;
  std::size_t line = 0;
};

/// The vertices a file's lines list, each of which may be listed once. Indices are noted in line order,
/// once the lines before them are read (in pieces, those of earlier pieces).
class ListedVertices {
 public:
  /// @param[in] name         file name used in messages
  /// @param[in] vertexCount  every index is below it
  ListedVertices(const std::string& name, std::size_t vertexCount);

  /// Notes a listed vertex.
  /// @param[out] error  "<name>:<line>: vertex 3 is listed twice (first on line 2)"
  /// @return false where an earlier line listed it
  bool note(const ListedIndex& listed, std::string& error);

  /// Whether vertex k was noted.
  bool listed(std::size_t k) const { return k < listedOn_.size() && listedOn_[k] != 0; }

  /// How many vertices were noted.
  std::size_t count() const { return count_; }

 private:
  const std::string& name_;
  std::size_t vertexCount_;
  // The line each vertex was listed on, 0 while it is not; made on the first index, as most
  // weights files list none.
  std::vector<std::size_t> listedOn_;
  std::size_t count_ = 0;
};

}  // namespace quil::io
