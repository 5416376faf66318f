#include "io/objWriter.h"

#include <charconv>

#include "io/textScan.h"

namespace quil::io {

std::string writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions)
{
  const std::vector<VertexLineSpan>& spans = base.vertexLineSpans;
  if (positions.size() != spans.size() * 3) return {};
  const std::string& text = base.text;

  std::string out;
  out.reserve(text.size() + spans.size() * 3 * 8);
  // Longest shortest-round-trip double, "-2.2250738585072014e-308", is 24 characters.
  char digits[32];
  std::size_t copied = 0;
  for (std::size_t vertex = 0; vertex < spans.size(); ++vertex) {
    const VertexLineSpan& span = spans[vertex];
    std::size_t at = span.begin;
    out.append(text, copied, at - copied);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // The blanks between the three tokens are kept as the file had them.
      std::size_t tokenStart = at;
      while (isBlank(text[tokenStart])) ++tokenStart;
      out.append(text, at, tokenStart - at);
      at = tokenStart;
      while (at < span.end && !isBlank(text[at])) ++at;
      const auto written = std::to_chars(digits, digits + sizeof digits, positions[vertex * 3 + axis]);
      out.append(digits, written.ptr);
    }
    copied = span.end;
  }
  out.append(text, copied);
  return out;
}

}  // namespace quil::io
