/*
 * Divides a text into runs of whole lines that can be worked on separately, and tells each how
 * many lines precede it. The piece count is chosen first, then the cuts are moved to line ends,
 * then the newlines are counted in parallel and summed in text order.
 */
#include "binding/textPieces.h"

#include <algorithm>

#include "binding/runPieces.h"

namespace quil::io {

std::size_t pieceCount(std::size_t bytes, std::size_t requested) {
  if (requested != 0) return requested;
  return std::clamp<std::size_t>(bytes / kPieceBytes, 1, readThreads());
}

std::vector<TextPiece> cutAtLineEnds(std::string_view text, std::size_t start, std::size_t count) {
  std::vector<TextPiece> pieces;
  const std::size_t size = text.size();
  start = std::min(start, size);
  count = std::max<std::size_t>(count, 1);
  const std::size_t length = size - start;
  std::size_t begin = start;
  // Dividing before multiplying keeps the even share from overflowing: 10 bytes in 4 pieces aim at
  // 2, 5 and 7.
  for (std::size_t k = 1; k < count && begin < size; ++k) {
    // The cut goes past the first '\n' at or after the byte before the even share's end, so that a line
    // that ends exactly there is cut there.
    const std::size_t target = start + length / count * k + length % count * k / count;
    // A long line may have carried begin past this target already; searching from begin keeps the
    // pieces from overlapping.
    const std::size_t from = std::max(begin, target == 0 ? 0 : target - 1);
    const std::size_t newline = text.find('\n', from);
    // Cutting after a newline that is the last byte would leave an empty final piece.
    if (newline == std::string_view::npos || newline + 1 >= size) break;
    pieces.push_back({begin, newline + 1, 0});
    begin = newline + 1;
  }
  pieces.push_back({begin, size, 0});
  return pieces;
}

void numberPieceLines(std::string_view text, std::vector<TextPiece>& pieces) {
  std::vector<std::size_t> lineEnds(pieces.size());
  runPieces(pieces.size(), [&](std::size_t k) {
    lineEnds[k] = static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(pieces[k].begin),
                                                      text.begin() + static_cast<std::ptrdiff_t>(pieces[k].end), '\n'));
  });
  // Newline counts of 3, 2 and 4 give bases 0, 3 and 5.
  std::size_t before = 0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    pieces[k].lineBase = before;
    before += lineEnds[k];
  }
}

std::vector<TextPiece> numberedPieces(std::string_view text, std::size_t requested) {
  std::vector<TextPiece> pieces = cutAtLineEnds(text, 0, pieceCount(text.size(), requested));
  if (pieces.size() > 1) numberPieceLines(text, pieces);
  return pieces;
}

}  // namespace quil::io
