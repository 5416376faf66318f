#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quil::io {

/// A stretch of a text from the first byte of a line to just past a '\n', or to the text's end.
struct TextPiece {
  std::size_t begin = 0;
  std::size_t end = 0;
  /// lines of the text before the piece: its first line is line lineBase + 1
  std::size_t lineBase = 0;
};

/// Texts smaller than this are read on one thread: starting threads would cost more than they save.
inline constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

/// How many pieces to read a text of `bytes` in.
/// @param[in] bytes      the text's size
/// @param[in] requested  when not 0, the answer, whatever the size (tests cut small texts this way)
/// @return 1 below kPieceBytes; else one per piece of at least kPieceBytes, at most readThreads()
std::size_t pieceCount(std::size_t bytes, std::size_t requested);

/// Cuts text from `start` on into at most `count` pieces of about equal size, each cut just past a '\n'.
/// Pieces are never empty, but there is always one (empty where start is the text's end).
/// @param[in] text   the whole text
/// @param[in] start  where the first line starts
/// @param[in] count  how many pieces are wanted
/// @return the pieces in text order, covering [start, text.size()), lineBase 0
std::vector<TextPiece> cutAtLineEnds(std::string_view text, std::size_t start, std::size_t count);

/// Sets each piece's lineBase, counting the '\n' of every piece (on several threads).
/// @param[in]     text    the text the pieces were cut from
/// @param[in,out] pieces  pieces in text order, the first starting on line 1
void numberPieceLines(std::string_view text, std::vector<TextPiece>& pieces);

/// The pieces a text of lines is read in, from its first byte: cut at line ends and numbered.
/// @param[in] text       the whole text
/// @param[in] requested  how many pieces, 0: by the text's size and the cores (pieceCount)
std::vector<TextPiece> numberedPieces(std::string_view text, std::size_t requested);

}  // namespace quil::io
