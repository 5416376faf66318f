/*
 * Searches a text for its first NUL byte in parallel pieces, then turns that byte's offset into a
 * line number for the message.
 */
#include "tools/io/nulBytes.h"

#include <algorithm>
#include <vector>

#include "binding/runPieces.h"
#include "binding/textPieces.h"

namespace quil::io {

bool checkNoNulBytes(std::string_view text, const std::string& name, std::string& error) {
  // Looked for in pieces, one thread each; the first piece holding one holds the text's first.
  const std::size_t count = pieceCount(text.size(), 0);
  std::vector<std::size_t> found(count, std::string_view::npos);
  runPieces(count, [&](std::size_t k) {
    const std::size_t begin = text.size() / count * k;
    // The last piece also takes the division's remainder: 10 bytes in 3 pieces give 0-3, 3-6 and
    // 6-10.
    const std::size_t end = k + 1 == count ? text.size() : text.size() / count * (k + 1);
    const std::size_t at = text.substr(begin, end - begin).find('\0');
    if (at != std::string_view::npos) found[k] = begin + at;
  });
  // npos is the largest size_t, so a piece without a NUL never wins over one that has it.
  const std::size_t at = *std::min_element(found.begin(), found.end());
  if (at == std::string_view::npos) return true;
  const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
  error = name + ":" + std::to_string(line) + ": line holds NUL bytes (not a text file)";
  return false;
}

}  // namespace quil::io
