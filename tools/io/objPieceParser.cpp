// The lines of one piece of an OBJ text. One pass over the bytes: each line is found with memchr and its tokens are
// read where they stand; numbers go straight to std::from_chars, and only a token that is not a plain number or index
// takes the slower path that names what is wrong with it.
#include "tools/io/objPieceParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

#include "tools/io/objIndexKind.h"
#include "tools/io/parseNumber.h"
#include "tools/io/textScan.h"

namespace quil::io {

namespace {

constexpr long long kLargestIndex = std::numeric_limits<std::int32_t>::max();

// A token ends at a blank, at a comment or at the end of its line.
inline bool endsToken(const char* at, const char* lineEnd) { return at == lineEnd || isBlank(*at) || *at == '#'; }

inline const char* skipBlanks(const char* at, const char* lineEnd) {
  while (at < lineEnd && isBlank(*at)) ++at;
  return at;
}

inline const char* tokenEnd(const char* at, const char* lineEnd) {
  while (!endsToken(at, lineEnd)) ++at;
  return at;
}

inline const char* lineEndOf(const char* at, const char* end) {
  const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
  return found ? static_cast<const char*>(found) : end;
}

// A plain decimal ([-]digits[.digits], no exponent) whose digits form an integer m below 2^53 (2^24 for a
// float) with at most 22 (10) of them after the point: m and 10^k are then exact in the type, and one IEEE
// division rounds m / 10^k correctly, the same value from_chars gives (Clinger's fast path). Most mesh
// coordinates are such decimals, and this reads them several times faster. Anything else: false, at
// untouched.
template <class T>
struct FastDecimal;
template <>
struct FastDecimal<double> {
  static constexpr std::uint64_t kLargestMantissa = std::uint64_t{1} << 53;
  static constexpr int kLargestScale = 22;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
};
template <>
struct FastDecimal<float> {
  static constexpr std::uint64_t kLargestMantissa = std::uint64_t{1} << 24;
  static constexpr int kLargestScale = 10;
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
};

template <class T>
bool fastDecimal(const char*& at, const char* lineEnd, T& value) {
  const char* p = at;
  const bool negative = p != lineEnd && *p == '-';
  if (negative) ++p;
  std::uint64_t mantissa = 0;
  int digits = 0;
  int scale = -1;  // digits after the point; -1 before it
  for (; p != lineEnd; ++p) {
    const auto digit = static_cast<unsigned char>(*p - '0');
    if (digit < 10) {
      if (++digits > 19) return false;
      mantissa = mantissa * 10 + digit;
      if (scale >= 0) ++scale;
    } else if (*p == '.' && scale < 0) {
      scale = 0;
    } else {
      break;
    }
  }
  if (digits == 0 || !endsToken(p, lineEnd)) return false;
  if (scale < 0) scale = 0;
  if (mantissa > FastDecimal<T>::kLargestMantissa || scale > FastDecimal<T>::kLargestScale) return false;
  const T magnitude = static_cast<T>(mantissa) / FastDecimal<T>::kPowers[scale];
  value = negative ? -magnitude : magnitude;
  at = p;
  return true;
}

// Which of the counted lines a key starts; 0 for any other.
inline int countedKey(std::string_view key) {
  if (key == "v") return 1;
  if (key == "vt") return 2;
  if (key == "vn") return 3;
  if (key == "f") return 4;
  return 0;
}

class ObjParser {
 public:
  ObjParser(std::string_view text, const std::string& name, const ObjPieceStart& start, ObjPieceOptions options,
            ObjMesh& mesh)
      : text_(text), name_(name), start_(start), options_(options), mesh_(mesh), lineNumber_(start.lineBase) {}

  bool run(const TextPiece& piece, const ObjPieceCounts& room) {
    const bool positionsOnly = options_.positionsOnly;
    mesh_.positions.reserve(room.vertices * 3);
    if (options_.keepSpans || options_.vertexSpans) mesh_.vertexLineSpans.reserve(room.vertices);
    if (options_.keepSpans) mesh_.normalLineSpans.reserve(room.normals);
    if (!positionsOnly) {
      mesh_.u.reserve(room.uvs);
      mesh_.v.reserve(room.uvs);
      mesh_.faceCounts.reserve(room.faces);
      // Quads are the common case; triangles leave a quarter unused, polygons reallocate.
      mesh_.faceVertices.reserve(room.faces * 4);
      mesh_.faceUvs.reserve(room.faces * 4);
    }
    const char* at = text_.data() + piece.begin;
    const char* const end = text_.data() + piece.end;
    while (at < end) {
      const char* const lineEnd = lineEndOf(at, end);
      ++lineNumber_;
      if (!line(at, lineEnd, positionsOnly)) return false;
      if (lineEnd == end) break;
      at = lineEnd + 1;
    }
    return true;
  }

  ObjPieceOutcome outcome(bool ok) {
    return {ok, ok ? std::string() : std::move(message_), highestNormal_, highestNormalLine_};
  }

 private:
  bool line(const char* at, const char* lineEnd, bool positionsOnly) {
    at = skipBlanks(at, lineEnd);
    const char* const keyEnd = tokenEnd(at, lineEnd);
    const std::string_view key(at, static_cast<std::size_t>(keyEnd - at));
    if (key == "v") return vertexLine(keyEnd, lineEnd);
    if (positionsOnly) return true;
    if (key == "vt") return uvLine(keyEnd, lineEnd);
    if (key == "f") return faceLine(keyEnd, lineEnd);
    if (key == "vn") return normalLine(keyEnd, lineEnd);
    if (key == "mtllib") return mtllibLine(keyEnd, lineEnd);
    return true;
  }

  std::size_t offsetOf(const char* at) const { return static_cast<std::size_t>(at - text_.data()); }

  // A normal's numbers are not read: only where the text is kept are they found, to be written anew.
  bool normalLine(const char* at, const char* lineEnd) {
    ++normalCount_;
    if (!options_.keepSpans) return true;
    const std::size_t keyEnd = offsetOf(at);
    std::size_t first = keyEnd;
    int count = 0;
    for (; count < 3; ++count) {
      at = skipBlanks(at, lineEnd);
      if (at == lineEnd || *at == '#') break;
      if (count == 0) first = offsetOf(at);
      at = tokenEnd(at, lineEnd);
    }
    mesh_.normalLineSpans.push_back(count == 3 ? VertexLineSpan{first, offsetOf(at)} : VertexLineSpan{keyEnd, keyEnd});
    return true;
  }

  bool mtllibLine(const char* at, const char* lineEnd) {
    if (!options_.keepSpans) return true;
    const char* first = nullptr;
    const char* last = at;
    for (;;) {
      at = skipBlanks(at, lineEnd);
      if (at == lineEnd || *at == '#') break;
      if (first == nullptr) first = at;
      at = tokenEnd(at, lineEnd);
      last = at;
    }
    if (first != nullptr) mesh_.mtllibSpans.push_back({offsetOf(first), offsetOf(last)});
    return true;
  }

  bool fail(const std::string& reason) {
    message_ = name_ + ":" + std::to_string(lineNumber_) + ": " + reason;
    return false;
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

  // Reads the number token at `at` (not a blank, not the line's end): a plain finite decimal straight
  // away, anything else through parse, which says what is wrong or reads the forms from_chars does not.
  template <class T, class Parse>
  bool numberAt(const char*& at, const char* lineEnd, Parse parse, T& value) {
    if (fastDecimal(at, lineEnd, value)) return true;
    const auto [stop, ec] = std::from_chars(at, lineEnd, value);
    if (ec == std::errc() && endsToken(stop, lineEnd) && std::isfinite(value)) {
      at = stop;
      return true;
    }
    const char* const stopSlow = tokenEnd(at, lineEnd);
    const std::string_view token(at, static_cast<std::size_t>(stopSlow - at));
    at = stopSlow;
    return number(token, parse, value);
  }

  bool vertexLine(const char* at, const char* lineEnd) {
    if (vertexCount() >= static_cast<std::size_t>(kLargestIndex)) return fail("too many vertices");
    double xyz[3] = {0.0, 0.0, 0.0};
    const char* spanBegin = at;
    const char* spanEnd = at;
    int count = 0;
    for (;; ++count) {
      at = skipBlanks(at, lineEnd);
      if (at == lineEnd || *at == '#') break;
      if (count == 0) spanBegin = at;
      double value = 0.0;
      if (!numberAt(at, lineEnd, parseDouble, value)) return false;
      if (count < 3) xyz[count] = value;
      if (count == 2) spanEnd = at;
    }
    if (count < 3) return fail("v needs x y z, found " + std::to_string(count) + " numbers");
    if (count != 3 && count != 4 && count != 6)
      return fail("v has " + std::to_string(count) + " numbers; expected x y z, then w or r g b");
    mesh_.positions.insert(mesh_.positions.end(), xyz, xyz + 3);
    if (options_.keepSpans || options_.vertexSpans)
      mesh_.vertexLineSpans.push_back({offsetOf(spanBegin), offsetOf(spanEnd)});
    return true;
  }

  bool uvLine(const char* at, const char* lineEnd) {
    if (uvCount() >= static_cast<std::size_t>(kLargestIndex)) return fail("too many texture coordinates");
    float uv[2] = {0.0f, 0.0f};
    int count = 0;
    for (;; ++count) {
      at = skipBlanks(at, lineEnd);
      if (at == lineEnd || *at == '#') break;
      float value = 0.0f;
      if (!numberAt(at, lineEnd, parseFloat, value)) return false;
      if (count < 2) uv[count] = value;
    }
    if (count < 1) return fail("vt needs u, found no numbers");
    if (count > 3) return fail("vt has " + std::to_string(count) + " numbers; expected u [v [w]]");
    mesh_.u.push_back(uv[0]);
    mesh_.v.push_back(uv[1]);
    return true;
  }

  bool faceLine(const char* at, const char* lineEnd) {
    std::size_t corners = 0;
    for (;; ++corners) {
      at = skipBlanks(at, lineEnd);
      if (at == lineEnd || *at == '#') break;
      if (!fastCorner(at, lineEnd)) {
        const char* const stop = tokenEnd(at, lineEnd);
        if (!corner(std::string_view(at, static_cast<std::size_t>(stop - at)))) return false;
        at = stop;
      }
    }
    if (corners < 3) return fail("face has " + std::to_string(corners) + " corners; needs at least 3");
    if (corners > static_cast<std::size_t>(kLargestIndex)) return fail("face has too many corners");
    mesh_.faceCounts.push_back(static_cast<std::int32_t>(corners));
    return true;
  }

  // An index that needs no message: in range, not 0, relative ones resolving to an element read so far.
  static bool plainIndex(long long value, std::size_t countSoFar, std::int32_t& out) {
    if (value > 0 && value <= kLargestIndex) {
      out = static_cast<std::int32_t>(value - 1);
      return true;
    }
    if (value < 0 && value >= -kLargestIndex && static_cast<long long>(countSoFar) + value >= 0) {
      out = static_cast<std::int32_t>(static_cast<long long>(countSoFar) + value);
      return true;
    }
    return false;
  }

  // An optional '-' and up to 18 digits, as from_chars reads them; longer runs are left to the slow path,
  // which tells an index out of range from one that is not a number. Faces hold most of a mesh's numbers,
  // and a digit loop reads them several times faster than the general from_chars.
  static bool integerAt(const char*& at, const char* lineEnd, long long& value) {
    const char* p = at;
    const bool negative = p != lineEnd && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    unsigned long long magnitude = 0;
    while (p != lineEnd && static_cast<unsigned char>(*p - '0') < 10 && p - digits < 18) {
      magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
      ++p;
    }
    if (p == digits || (p != lineEnd && static_cast<unsigned char>(*p - '0') < 10)) return false;
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    at = p;
    return true;
  }

  // A corner of the forms v, v/vt, v/vt/vn and v//vn with plain indices, read where it stands; anything
  // else is left to corner(), which says what is wrong. Moves `at` past the corner on success only.
  bool fastCorner(const char*& at, const char* lineEnd) {
    const char* p = at;
    long long vertexValue = 0;
    long long uvValue = 0;
    long long normalValue = 0;
    bool hasUv = false;
    bool hasNormal = false;
    if (!integerAt(p, lineEnd, vertexValue)) return false;
    if (p != lineEnd && *p == '/') {
      ++p;
      if (p != lineEnd && *p != '/') {
        if (!integerAt(p, lineEnd, uvValue)) return false;
        hasUv = true;
      }
      if (p != lineEnd && *p == '/') {
        ++p;
        if (!integerAt(p, lineEnd, normalValue)) return false;
        hasNormal = true;
      }
      if (!hasUv && !hasNormal) return false;
    }
    if (!endsToken(p, lineEnd)) return false;
    std::int32_t vertex = 0;
    std::int32_t uv = -1;
    std::int32_t normal = 0;
    if (!plainIndex(vertexValue, vertexCount(), vertex)) return false;
    if (hasUv && !plainIndex(uvValue, uvCount(), uv)) return false;
    if (hasNormal && !plainIndex(normalValue, normalCount(), normal)) return false;
    noteNormal(hasNormal, normal);
    mesh_.faceVertices.push_back(vertex);
    mesh_.faceUvs.push_back(uv);
    at = p;
    return true;
  }

  // Called before the corner's vertex is added. An index past the file's normals is bad input; the
  // indices are kept only with the text, and only from the first corner that has one, so that a file
  // without normals costs nothing.
  void noteNormal(bool hasNormal, std::int32_t normal) {
    if (hasNormal && normal >= highestNormal_) {
      highestNormal_ = normal;
      highestNormalLine_ = lineNumber_;
    }
    if (!options_.keepSpans || (!hasNormal && mesh_.faceNormals.empty())) return;
    if (mesh_.faceNormals.empty()) {
      mesh_.faceNormals.reserve(mesh_.faceVertices.capacity());
      mesh_.faceNormals.resize(mesh_.faceVertices.size(), -1);
    }
    mesh_.faceNormals.push_back(hasNormal ? normal : -1);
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
      uvPart = rest.substr(0, second);
      if (second != std::string_view::npos) {
        normalPart = rest.substr(second + 1);
        hasNormal = true;
      }
      if ((uvPart.empty() && !hasNormal) || (hasNormal && normalPart.empty()) ||
          normalPart.find('/') != std::string_view::npos)
        return fail("face corner " + quoteToken(token) + " is not v, v/vt, v/vt/vn or v//vn");
    }
    std::int32_t vertex = 0;
    if (!index(vertexPart, vertexCount(), kVertexIndex, vertex)) return false;
    std::int32_t uv = -1;
    if (!uvPart.empty() && !index(uvPart, uvCount(), kUvIndex, uv)) return false;
    std::int32_t normal = 0;
    if (hasNormal && !index(normalPart, normalCount(), kNormalIndex, normal)) return false;
    noteNormal(hasNormal, normal);
    mesh_.faceVertices.push_back(vertex);
    mesh_.faceUvs.push_back(uv);
    return true;
  }

  // Relative indices are resolved here against the elements read so far, earlier pieces' included;
  // absolute ones are checked against the final counts once the whole file is read.
  bool index(std::string_view digits, std::size_t countSoFar, const IndexKind& kind, std::int32_t& out) {
    long long value = 0;
    const char* const last = digits.data() + digits.size();
    const auto [end, ec] = std::from_chars(digits.data(), last, value);
    if (digits.empty() || end != last || (ec != std::errc() && ec != std::errc::result_out_of_range))
      return fail(std::string(kind.label) + " " + quoteToken(digits) + " is not an integer");
    if (ec == std::errc::result_out_of_range || value > kLargestIndex || value < -kLargestIndex)
      return fail(std::string(kind.label) + " " + quoteToken(digits) + " out of range");
    if (value == 0) return fail(std::string(kind.label) + " 0 (indices start at 1)");
    if (value > 0) {
      out = static_cast<std::int32_t>(value - 1);
      return true;
    }
    const long long resolved = static_cast<long long>(countSoFar) + value;
    if (resolved < 0)
      return fail(std::string(kind.label) + " " + std::to_string(value) + " out of range (" + kind.count(countSoFar) +
                  " so far)");
    out = static_cast<std::int32_t>(resolved);
    return true;
  }

  std::size_t vertexCount() const { return start_.vertices + mesh_.positions.size() / 3; }
  std::size_t uvCount() const { return start_.uvs + mesh_.u.size(); }
  std::size_t normalCount() const { return start_.normals + normalCount_; }

  std::string_view text_;
  const std::string& name_;
  ObjPieceStart start_;
  ObjPieceOptions options_;
  ObjMesh& mesh_;
  std::size_t lineNumber_ = 0;
  std::size_t normalCount_ = 0;
  std::int32_t highestNormal_ = -1;
  std::size_t highestNormalLine_ = 0;
  std::string message_;
};

}  // namespace

ObjPieceCounts countObjPiece(std::string_view text, const TextPiece& piece) {
  ObjPieceCounts counts;
  const char* at = text.data() + piece.begin;
  const char* const end = text.data() + piece.end;
  while (at < end) {
    const char* const lineEnd = lineEndOf(at, end);
    ++counts.lines;
    const char* const key = skipBlanks(at, lineEnd);
    switch (countedKey(std::string_view(key, static_cast<std::size_t>(tokenEnd(key, lineEnd) - key)))) {
      case 1: ++counts.vertices; break;
      case 2: ++counts.uvs; break;
      case 3: ++counts.normals; break;
      case 4: ++counts.faces; break;
      default: break;
    }
    if (lineEnd == end) break;
    at = lineEnd + 1;
  }
  return counts;
}

ObjPieceOutcome parseObjPiece(std::string_view text, const std::string& name, const TextPiece& piece,
                              const ObjPieceStart& start, const ObjPieceCounts& room, ObjPieceOptions options,
                              ObjMesh& mesh) {
  ObjParser parser(text, name, start, options, mesh);
  const bool ok = parser.run(piece, room);
  return parser.outcome(ok);
}

}  // namespace quil::io
