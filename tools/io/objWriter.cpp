#include "io/objWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "io/textScan.h"

namespace quil::io {

bool writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions, const ChunkSink& sink)
{
  const std::vector<VertexLineSpan>& spans = base.vertexLineSpans;
  if (positions.size() != spans.size() * 3) return false;
  const std::string_view text = base.text.view();

  // Longest shortest-round-trip double, "-2.2250738585072014e-308", is 24 characters; a vertex's three
  // with their blanks stay well within the slack.
  constexpr std::size_t kSlack = 3 * 32;
  std::string buffer;
  buffer.resize(kObjChunkBytes + kSlack);
  char* const first = buffer.data();
  char* out = first;
  const auto flush = [&] {
    const bool taken = sink(std::string_view(first, static_cast<std::size_t>(out - first)));
    out = first;
    return taken;
  };
  // Copies text[from, to) through the buffer.
  const auto copy = [&](std::size_t from, std::size_t to) {
    while (from < to) {
      if (static_cast<std::size_t>(out - first) >= kObjChunkBytes && !flush()) return false;
      const std::size_t room = kObjChunkBytes - static_cast<std::size_t>(out - first);
      const std::size_t n = std::min(room, to - from);
      std::memcpy(out, text.data() + from, n);
      out += n;
      from += n;
    }
    return true;
  };

  std::size_t copied = 0;
  for (std::size_t vertex = 0; vertex < spans.size(); ++vertex) {
    const VertexLineSpan& span = spans[vertex];
    std::size_t at = span.begin;
    if (!copy(copied, at)) return false;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // The blanks between the three tokens are kept as the file had them.
      std::size_t tokenStart = at;
      while (isBlank(text[tokenStart])) ++tokenStart;
      if (!copy(at, tokenStart)) return false;
      at = tokenStart;
      while (at < span.end && !isBlank(text[at])) ++at;
      out = std::to_chars(out, out + 32, positions[vertex * 3 + axis]).ptr;
    }
    copied = span.end;
    if (static_cast<std::size_t>(out - first) >= kObjChunkBytes && !flush()) return false;
  }
  if (!copy(copied, text.size())) return false;
  return out == first || flush();
}

std::string writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions)
{
  std::string whole;
  whole.reserve(base.text.size() + positions.size() * 8);
  const bool written = writeObjWithPositions(base, positions, [&](std::string_view chunk) {
    whole.append(chunk);
    return true;
  });
  return written ? whole : std::string();
}

}  // namespace quil::io
