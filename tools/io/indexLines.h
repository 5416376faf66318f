#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil::io {

/// Reads the lines of a membership or weights file: '#' and what follows it on a line is a comment;
/// lines end in LF or CRLF; blanks around tokens are allowed. Each line is given without its comment
/// and surrounding blanks, and a 0-based vertex index may be listed at most once in the whole text.
class IndexLines {
 public:
  /// @param[in] text         the whole text (kept by reference: it must outlive the reader)
  /// @param[in] name         file name used in messages
  /// @param[in] vertexCount  every index must be below it
  IndexLines(std::string_view text, const std::string& name, std::size_t vertexCount);

  /// Moves to the next line.
  /// @return false past the last line
  bool next();

  /// The current line without its comment and surrounding blanks.
  std::string_view content() const { return content_; }

  /// Whether the current line holds nothing at all, not even a comment.
  bool empty() const { return empty_; }

  /// The current line's number, from 1.
  std::size_t lineNumber() const { return lineNumber_; }

  /// Reads a token of the current line as a vertex index below the count, listed on no earlier line.
  /// @param[in]  token  the token
  /// @param[out] error  "<name>:<line>: <reason>" (not an index, out of range, listed twice)
  /// @return the index, or nothing
  std::optional<std::size_t> index(std::string_view token, std::string& error);

  /// Whether vertex k was read by index().
  bool listed(std::size_t k) const { return k < listedOn_.size() && listedOn_[k] != 0; }

  /// How many vertices index() has read.
  std::size_t listedCount() const { return listedCount_; }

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
  // The line each vertex was listed on, 0 while it is not; made on the first index, as most
  // weights files list none.
  std::vector<std::size_t> listedOn_;
  std::size_t listedCount_ = 0;
};

}  // namespace quil::io
