// The OBJ reader and writer as they were before the one-pass rewrite: line by line, a token at a time.
// Kept as the reference the fast ones must match on every input, result and message alike.
#include "tests/tools/objReference.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "tools/io/parseNumber.h"
#include "tools/io/textScan.h"

namespace objreference {

using namespace quil::io;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Largest one-based index accepted. Stored indices are zero-based int32 values, so an accepted
// positive index still fits after the subtraction of one. Being long long, it compares directly
// with the parsed value before any narrowing.
constexpr long long kLargestIndex = std::numeric_limits<std::int32_t>::max();

// What a face index refers to, for the messages.
struct IndexKind {
  const char* label;
  const char* singular;
  const char* plural;
  std::string count(std::size_t n) const { return counted(n, singular, plural); }
};
constexpr IndexKind kVertexIndex{"face index", "vertex", "vertices"};
constexpr IndexKind kUvIndex{"face texture index", "texture coordinate", "texture coordinates"};
constexpr IndexKind kNormalIndex{"face normal index", "normal", "normals"};

// Shared by the parse and by the search for a face's line, so both see the same lines.
std::size_t firstLineStart(std::string_view text) {
  // The mark is skipped by offset and not cut from the text, so byte spans keep counting from the
  // start of the full text.
  return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// Without a '#', find gives npos and substr keeps the whole line. The result still points into the
// same text, which offsetOf depends on.
std::string_view withoutComment(std::string_view line) { return line.substr(0, line.find('#')); }

class ObjParser {
 public:
  ObjParser(Mesh& mesh, const std::string& name) : mesh_(mesh), name_(name) {}

  // Stops at the first bad line. Absolute indices may point ahead to elements not yet read, so
  // their range check waits until the loop has seen the whole text.
  bool run(std::string& error) {
    const std::string_view text = mesh_.text;
    std::size_t pos = firstLineStart(text);
    while (pos < text.size()) {
      const std::string_view line = withoutComment(nextLine(text, pos));
      // Counted before the line is looked at, so blank, comment and unknown lines count too and
      // messages carry one-based line numbers.
      ++lineNumber_;
      std::size_t at = 0;
      const std::string_view key = nextToken(line, at);
      bool ok = true;
      if (key == "v") {
        ok = vertexLine(line, at);
      } else if (key == "vt") {
        ok = uvLine(line, at);
      } else if (key == "f") {
        ok = faceLine(line, at);
      } else if (key == "vn") {
        ++normalCount_;
        // Each vn line adds a span, keeping spans and normalCount_ in step. With fewer than three
        // tokens the span is empty and sits just after the key; the tokens are not parsed as
        // numbers.
        mesh_.normalLineSpans.push_back(tokensSpan(line, at, 3, offsetOf(line) + at));
      } else if (key == "mtllib") {
        const VertexLineSpan names = tokensSpan(line, at, 0, 0);
        // An end of 0 can stand for "no names" because a real name comes after the keyword and so
        // ends past offset 0.
        if (names.end != 0) mesh_.mtllibSpans.push_back(names);
      }
      if (!ok) {
        error = std::move(message_);
        return false;
      }
    }
    if (mesh_.positions.empty()) {
      error = name_ + ": no vertices (no v lines)";
      return false;
    }
    return checkFaceRanges(error);
  }

 private:
  // Returns false in every case so callers can write return fail(...). The message takes the
  // current lineNumber_, so a check made after the loop has to set that first.
  bool fail(const std::string& reason) {
    message_ = name_ + ":" + std::to_string(lineNumber_) + ": " + reason;
    return false;
  }

  // The token must be a view into mesh_.text, since the offset is a pointer difference. The text
  // must not be changed or moved while parsing runs.
  std::size_t offsetOf(std::string_view token) const {
    return static_cast<std::size_t>(token.data() - mesh_.text.data());
  }

  template <class T, class Parse>
  bool number(std::string_view token, Parse parse, T& value) {
    switch (parse(token, value)) {
      case NumberStatus::ok: return true;
      case NumberStatus::notANumber: return fail(quoteToken(token) + " is not a number");
      case NumberStatus::notFinite: return fail("coordinate " + quoteToken(token) + " is not finite");
    }
    return fail(quoteToken(token) + " is not a number");
  }

  // From the first token to the end of the `wanted`-th, or of the last when wanted is 0; {empty, empty} when
  // the line has fewer.
  VertexLineSpan tokensSpan(std::string_view line, std::size_t at, int wanted, std::size_t empty) const {
    VertexLineSpan span{empty, empty};
    int count = 0;
    for (std::string_view token = nextToken(line, at); !token.empty() && (wanted == 0 || count < wanted);
         token = nextToken(line, at)) {
      if (count++ == 0) span.begin = offsetOf(token);
      span.end = offsetOf(token) + token.size();
    }
    // A line that ends early gives up the partial span; with wanted 3, two tokens count as none.
    if (count == 0 || count < wanted) return {empty, empty};
    return span;
  }

  bool vertexLine(std::string_view line, std::size_t at) {
    // Checked before adding, so the last vertex allowed gets zero-based index kLargestIndex - 1.
    if (mesh_.vertexCount() >= static_cast<std::size_t>(kLargestIndex)) return fail("too many vertices");
    double xyz[3] = {0.0, 0.0, 0.0};
    VertexLineSpan span;
    int count = 0;
    for (std::string_view token = nextToken(line, at); !token.empty(); token = nextToken(line, at), ++count) {
      double value = 0.0;
      // Tokens past the third are parsed as well, so "v 1 2 3 x" fails as a bad number before the
      // count is judged.
      if (!number(token, parseDouble, value)) return false;
      if (count < 3) xyz[count] = value;
      if (count == 0) span.begin = offsetOf(token);
      // The span runs from the start of x to the end of z. A following w or colour stays outside
      // it, and so is left as it stands when positions are rewritten.
      if (count == 2) span.end = offsetOf(token) + token.size();
    }
    if (count < 3) return fail("v needs x y z, found " + std::to_string(count) + " numbers");
    if (count != 3 && count != 4 && count != 6)
      return fail("v has " + std::to_string(count) + " numbers; expected x y z, then w or r g b");
    // Positions and spans grow together, three numbers to one span; writeWithPositions relies on
    // that ratio.
    mesh_.positions.insert(mesh_.positions.end(), xyz, xyz + 3);
    mesh_.vertexLineSpans.push_back(span);
    return true;
  }

  bool uvLine(std::string_view line, std::size_t at) {
    if (mesh_.uvs.size() / 2 >= static_cast<std::size_t>(kLargestIndex)) return fail("too many texture coordinates");
    float uv[2] = {0.0f, 0.0f};
    int count = 0;
    for (std::string_view token = nextToken(line, at); !token.empty(); token = nextToken(line, at), ++count) {
      float value = 0.0f;
      if (!number(token, parseFloat, value)) return false;
      // A missing v stays 0, so "vt 0.5" stores 0.5 and 0. A third number must parse but is
      // dropped.
      if (count < 2) uv[count] = value;
    }
    if (count < 1) return fail("vt needs u, found no numbers");
    if (count > 3) return fail("vt has " + std::to_string(count) + " numbers; expected u [v [w]]");
    mesh_.uvs.insert(mesh_.uvs.end(), uv, uv + 2);
    return true;
  }

  bool faceLine(std::string_view line, std::size_t at) {
    std::size_t corners = 0;
    for (std::string_view token = nextToken(line, at); !token.empty(); token = nextToken(line, at), ++corners) {
      // Corners go into the mesh before the face's count is known to be good. A failure leaves
      // them there without a faceCounts entry, which does no harm because parse discards the whole
      // mesh.
      if (!corner(token)) return false;
    }
    if (corners < 3) return fail("face has " + std::to_string(corners) + " corners; needs at least 3");
    if (corners > static_cast<std::size_t>(kLargestIndex)) return fail("face has too many corners");
    mesh_.faceCounts.push_back(static_cast<std::int32_t>(corners));
    return true;
  }

  bool corner(std::string_view token) {
    std::string_view vertexPart = token;
    std::string_view uvPart;
    std::string_view normalPart;
    bool hasNormal = false;
    if (const std::size_t slash = token.find('/'); slash != std::string_view::npos) {
      vertexPart = token.substr(0, slash);
      const std::string_view rest = token.substr(slash + 1);
      const std::size_t second = rest.find('/');
      // For "3//2" rest is "/2", so uvPart is empty and normalPart is "2". For "3/4" there is no
      // second slash and uvPart takes all of rest.
      uvPart = rest.substr(0, second);
      if (second != std::string_view::npos) {
        normalPart = rest.substr(second + 1);
        hasNormal = true;
      }
      // Refuses "3/", "3/4/" and "3/4/5/6". An empty vertex part, as in "/4", passes here and is
      // refused by index as not an integer.
      if ((uvPart.empty() && !hasNormal) || (hasNormal && normalPart.empty()) ||
          normalPart.find('/') != std::string_view::npos)
        return fail("face corner " + quoteToken(token) + " is not v, v/vt, v/vt/vn or v//vn");
    }
    std::int32_t vertex = 0;
    if (!index(vertexPart, mesh_.vertexCount(), kVertexIndex, vertex)) return false;
    // -1 marks a corner without a texture coordinate; a resolved index is never negative.
    std::int32_t uv = -1;
    if (!uvPart.empty() && !index(uvPart, mesh_.uvs.size() / 2, kUvIndex, uv)) return false;
    std::int32_t normal = 0;
    if (hasNormal && !index(normalPart, normalCount_, kNormalIndex, normal)) return false;
    // Normals are not kept, but an index past the file's normals is still bad input.
    if (hasNormal && normal >= highestNormal_) {
      highestNormal_ = normal;
      highestNormalLine_ = lineNumber_;
    }
    if (hasNormal || !mesh_.faceNormals.empty()) {
      // faceNormals stays empty until a corner names a normal, then earlier corners are filled
      // with -1. If the fourth corner is the first with one, three -1 entries precede it. This
      // must come before faceVertices grows, as its size is this corner's position.
      mesh_.faceNormals.resize(mesh_.faceVertices.size(), -1);
      mesh_.faceNormals.push_back(hasNormal ? normal : -1);
    }
    mesh_.faceVertices.push_back(vertex);
    mesh_.faceUvs.push_back(uv);
    return true;
  }

  // Relative indices are resolved here against the elements read so far; absolute ones are checked
  // against the final counts once the whole file is read.
  bool index(std::string_view digits, std::size_t countSoFar, const IndexKind& kind, std::int32_t& out) {
    long long value = 0;
    const char* const last = digits.data() + digits.size();
    const auto [end, ec] = std::from_chars(digits.data(), last, value);
    // An overflowing number still has its end checked, so a long run of digits followed by a
    // letter is reported as not an integer, and digits alone as out of range.
    if (digits.empty() || end != last || (ec != std::errc() && ec != std::errc::result_out_of_range))
      return fail(std::string(kind.label) + " " + quoteToken(digits) + " is not an integer");
    if (ec == std::errc::result_out_of_range || value > kLargestIndex || value < -kLargestIndex)
      return fail(std::string(kind.label) + " " + quoteToken(digits) + " out of range");
    if (value == 0) return fail(std::string(kind.label) + " 0 (indices start at 1)");
    if (value > 0) {
      out = static_cast<std::int32_t>(value - 1);
      return true;
    }
    // With 5 elements so far, -1 gives 4, the latest one, -5 gives 0, and -6 gives -1 and fails.
    const long long resolved = static_cast<long long>(countSoFar) + value;
    if (resolved < 0)
      return fail(std::string(kind.label) + " " + std::to_string(value) + " out of range (" + kind.count(countSoFar) +
                  " so far)");
    out = static_cast<std::int32_t>(resolved);
    return true;
  }

  // Only absolute indices can fail here, since relative ones resolved below the count of their
  // moment. Normals are checked first, then corners in file order, with the vertex before the
  // texture coordinate. Adding 1 restores the one-based number for the message.
  bool checkFaceRanges(std::string& error) {
    if (highestNormal_ >= 0 && static_cast<std::size_t>(highestNormal_) >= normalCount_) {
      lineNumber_ = highestNormalLine_;
      fail(std::string(kNormalIndex.label) + " " + std::to_string(highestNormal_ + 1LL) + " out of range (" +
           kNormalIndex.count(normalCount_) + ")");
      error = std::move(message_);
      return false;
    }
    const std::size_t vertices = mesh_.vertexCount();
    const std::size_t uvs = mesh_.uvs.size() / 2;
    for (std::size_t k = 0; k < mesh_.faceVertices.size(); ++k) {
      const std::int32_t vertex = mesh_.faceVertices[k];
      const std::int32_t uv = mesh_.faceUvs[k];
      const bool vertexBad = static_cast<std::size_t>(vertex) >= vertices;
      if (!vertexBad && (uv < 0 || static_cast<std::size_t>(uv) < uvs)) continue;
      lineNumber_ = lineOfCorner(k);
      const IndexKind& kind = vertexBad ? kVertexIndex : kUvIndex;
      fail(std::string(kind.label) + " " + std::to_string((vertexBad ? vertex : uv) + 1LL) + " out of range (" +
           kind.count(vertexBad ? vertices : uvs) + ")");
      error = std::move(message_);
      return false;
    }
    return true;
  }

  // Only on the error path: walks the text again to find the line of the face holding corner k.
  std::size_t lineOfCorner(std::size_t corner) const {
    std::size_t face = 0;
    // Finds the face by adding up corner counts: with counts 3 and 4, corner 5 passes the first
    // face and stops at face 1. The corner must exist, or the loop would run past faceCounts.
    for (std::size_t first = 0; first + static_cast<std::size_t>(mesh_.faceCounts[face]) <= corner; ++face)
      first += static_cast<std::size_t>(mesh_.faceCounts[face]);
    const std::string_view text = mesh_.text;
    std::size_t pos = firstLineStart(text);
    std::size_t number = 0;
    std::size_t facesSeen = 0;
    while (pos < text.size()) {
      const std::string_view line = withoutComment(nextLine(text, pos));
      ++number;
      std::size_t at = 0;
      // The && keeps facesSeen from moving on other lines. Each f line added exactly one face by
      // the time this runs, so the n-th f line is the n-th face.
      if (nextToken(line, at) == "f" && facesSeen++ == face) return number;
    }
    return number;
  }

  Mesh& mesh_;
  const std::string& name_;
  std::size_t lineNumber_ = 0;
  std::size_t normalCount_ = 0;
  std::int32_t highestNormal_ = -1;
  std::size_t highestNormalLine_ = 0;
  std::string message_;
};

}  // namespace

// Works on a local mesh, so the caller's mesh is untouched on failure and error is set; on success
// error is left alone. The text is moved in before parsing because the spans are offsets into it.
bool parse(std::string text, const std::string& name, Mesh& mesh, std::string& error) {
  Mesh parsed;
  parsed.text = std::move(text);
  ObjParser parser(parsed, name);
  if (!parser.run(error)) return false;
  mesh = std::move(parsed);
  return true;
}

// Returns an empty string unless there are three numbers per vertex line. Otherwise it copies the
// text between spans and swaps the three numbers inside each one, in file order.
std::string writeWithPositions(const Mesh& base, const std::vector<double>& positions) {
  const std::vector<VertexLineSpan>& spans = base.vertexLineSpans;
  if (positions.size() != spans.size() * 3) return {};
  const std::string& text = base.text;
  std::string out;
  // The shortest form of a double that reads back exactly takes at most 24 characters, so to_chars
  // has room.
  char digits[32];
  std::size_t copied = 0;
  for (std::size_t vertex = 0; vertex < spans.size(); ++vertex) {
    const VertexLineSpan& span = spans[vertex];
    std::size_t at = span.begin;
    out.append(text, copied, at - copied);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      std::size_t tokenStart = at;
      while (isBlank(text[tokenStart])) ++tokenStart;
      // Blanks between the numbers are copied as they stand, so tabs and double spaces survive.
      out.append(text, at, tokenStart - at);
      at = tokenStart;
      while (at < span.end && !isBlank(text[at])) ++at;
      const auto written = std::to_chars(digits, digits + sizeof digits, positions[vertex * 3 + axis]);
      out.append(digits, written.ptr);
    }
    // What follows z, such as a colour, comment or line ending, goes out with the next copy or
    // with the final one.
    copied = span.end;
  }
  out.append(text, copied);
  return out;
}

}  // namespace objreference
