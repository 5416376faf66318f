// Our own OBJ reader, small and exact: the writer must give back every line but the v coordinates byte for
// byte, and positions keep full double precision. Debian's OBJ library is a prebuilt single-precision build
// that rewrites files, so it cannot do either.
//
// One pass over the bytes: each line is found with memchr and its tokens are read where they stand;
// numbers go straight to std::from_chars, and only a token that is not a plain number or index takes the
// slower path that names what is wrong with it.
#include "io/objReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

// The state is kept in the parser, not allocated, which needs the definitions behind this switch.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include "io/nulBytes.h"
#include "io/objFaceLine.h"
#include "io/parseNumber.h"
#include "binding/readFile.h"
#include "io/textScan.h"

namespace quil::io {

namespace {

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

// Element counts of a first quick look, to reserve the lists once; lines that start with a blank are
// missed, which only costs a reallocation.
struct LineCounts {
  std::size_t vertices = 0;
  std::size_t uvs = 0;
  std::size_t normals = 0;
  std::size_t faces = 0;
};

LineCounts countLines(const char* at, const char* end) {
  LineCounts counts;
  while (at < end) {
    const char* lineEnd = lineEndOf(at, end);
    if (lineEnd - at >= 2) {
      if (at[0] == 'v' && isBlank(at[1]))
        ++counts.vertices;
      else if (at[0] == 'v' && at[1] == 't')
        ++counts.uvs;
      else if (at[0] == 'v' && at[1] == 'n')
        ++counts.normals;
      else if (at[0] == 'f' && isBlank(at[1]))
        ++counts.faces;
    }
    if (lineEnd == end) break;
    at = lineEnd + 1;
  }
  return counts;
}

// The layout fingerprint: every byte outside the vertices' x y z, each stretch followed by its length so
// that the stream says unambiguously where the coordinates were.
class LayoutHash {
 public:
  LayoutHash() { XXH3_128bits_reset(&state_); }
  void add(const char* begin, const char* end) {
    const auto length = static_cast<std::uint64_t>(end - begin);
    XXH3_128bits_update(&state_, begin, static_cast<std::size_t>(length));
    XXH3_128bits_update(&state_, &length, sizeof length);
  }
  ObjLayout digest() const {
    const XXH128_hash_t hash = XXH3_128bits_digest(&state_);
    return {hash.low64, hash.high64};
  }

 private:
  XXH3_state_t state_;
};

class ObjParser {
 public:
  ObjParser(std::string_view text, const std::string& name, ObjMesh& mesh) : text_(text), name_(name), mesh_(mesh) {}

  // positionsOnly: only v lines are parsed; the rest is hashed, as it is when layout is asked for.
  bool run(bool keepSpans, bool layout, bool positionsOnly, std::string& error) {
    keepSpans_ = keepSpans;
    hashing_ = layout || positionsOnly;
    const char* at = text_.data() + objFirstLineStart(text_);
    const char* const end = text_.data() + text_.size();
    hashedTo_ = text_.data();
    const LineCounts counts = countLines(at, end);
    mesh_.positions.reserve(counts.vertices * 3);
    if (keepSpans_) {
      mesh_.vertexLineSpans.reserve(counts.vertices);
      mesh_.normalLineSpans.reserve(counts.normals);
    }
    if (!positionsOnly) {
      mesh_.uvs.reserve(counts.uvs * 2);
      mesh_.faceCounts.reserve(counts.faces);
      // Quads are the common case; triangles leave a quarter unused, polygons reallocate.
      mesh_.faceVertices.reserve(counts.faces * 4);
      mesh_.faceUvs.reserve(counts.faces * 4);
    }
    while (at < end) {
      const char* const lineEnd = lineEndOf(at, end);
      ++lineNumber_;
      if (!line(at, lineEnd, positionsOnly)) {
        error = std::move(message_);
        return false;
      }
      if (lineEnd == end) break;
      at = lineEnd + 1;
    }
    if (hashing_) {
      hash_.add(hashedTo_, end);
      mesh_.layout = hash_.digest();
    }
    if (mesh_.positions.empty()) {
      error = name_ + ": no vertices (no v lines)";
      return false;
    }
    return positionsOnly || checkFaceRanges(error);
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
    if (!keepSpans_) return true;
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
    if (!keepSpans_) return true;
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
    if (mesh_.positions.size() / 3 >= static_cast<std::size_t>(kLargestIndex)) return fail("too many vertices");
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
    if (keepSpans_) {
      mesh_.vertexLineSpans.push_back(
          {static_cast<std::size_t>(spanBegin - text_.data()), static_cast<std::size_t>(spanEnd - text_.data())});
    }
    if (hashing_) {
      hash_.add(hashedTo_, spanBegin);
      hashedTo_ = spanEnd;
    }
    return true;
  }

  bool uvLine(const char* at, const char* lineEnd) {
    if (mesh_.uvs.size() / 2 >= static_cast<std::size_t>(kLargestIndex)) return fail("too many texture coordinates");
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
    mesh_.uvs.insert(mesh_.uvs.end(), uv, uv + 2);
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
    if (!plainIndex(vertexValue, mesh_.positions.size() / 3, vertex)) return false;
    if (hasUv && !plainIndex(uvValue, mesh_.uvs.size() / 2, uv)) return false;
    if (hasNormal && !plainIndex(normalValue, normalCount_, normal)) return false;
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
    if (!keepSpans_ || (!hasNormal && mesh_.faceNormals.empty())) return;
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
    if (!index(vertexPart, mesh_.positions.size() / 3, kVertexIndex, vertex)) return false;
    std::int32_t uv = -1;
    if (!uvPart.empty() && !index(uvPart, mesh_.uvs.size() / 2, kUvIndex, uv)) return false;
    std::int32_t normal = 0;
    if (hasNormal && !index(normalPart, normalCount_, kNormalIndex, normal)) return false;
    noteNormal(hasNormal, normal);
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

  bool checkFaceRanges(std::string& error) {
    if (highestNormal_ >= 0 && static_cast<std::size_t>(highestNormal_) >= normalCount_) {
      lineNumber_ = highestNormalLine_;
      fail(std::string(kNormalIndex.label) + " " + std::to_string(highestNormal_ + 1LL) + " out of range (" +
           kNormalIndex.count(normalCount_) + ")");
      error = std::move(message_);
      return false;
    }
    const std::size_t vertices = mesh_.positions.size() / 3;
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
    for (std::size_t first = 0; first + static_cast<std::size_t>(mesh_.faceCounts[face]) <= corner; ++face)
      first += static_cast<std::size_t>(mesh_.faceCounts[face]);
    return objFaceLine(text_, face);
  }

  std::string_view text_;
  const std::string& name_;
  ObjMesh& mesh_;
  bool keepSpans_ = true;
  bool hashing_ = false;
  LayoutHash hash_;
  const char* hashedTo_ = nullptr;
  std::size_t lineNumber_ = 0;
  std::size_t normalCount_ = 0;
  std::int32_t highestNormal_ = -1;
  std::size_t highestNormalLine_ = 0;
  std::string message_;
};

}  // namespace

bool parseObj(FileText text, const std::string& name, ObjMesh& mesh, std::string& error, ObjReadOptions options) {
  if (!checkNoNulBytes(text.view(), name, error)) return false;
  ObjMesh parsed;
  ObjParser parser(text.view(), name, parsed);
  if (!parser.run(options.keepText, options.layout, false, error)) return false;
  if (options.keepText) parsed.text = std::move(text);
  mesh = std::move(parsed);
  return true;
}

bool parseObj(const std::string& text, const std::string& name, ObjMesh& mesh, std::string& error,
              ObjReadOptions options) {
  return parseObj(FileText(text), name, mesh, error, options);
}

bool readObj(const std::string& path, ObjMesh& mesh, std::string& error, ObjReadOptions options) {
  FileText text;
  if (!readFile(path, text, error)) return false;
  return parseObj(std::move(text), path, mesh, error, options);
}

bool readObjPositions(const std::string& path, const ObjLayout& layout, FileText& buffer,
                      std::vector<double>& positions) {
  std::string error;
  if (!readFile(path, buffer, error) || !checkNoNulBytes(buffer.view(), path, error)) return false;
  ObjMesh parsed;
  ObjParser parser(buffer.view(), path, parsed);
  if (!parser.run(false, true, true, error) || !(parsed.layout == layout)) return false;
  positions = std::move(parsed.positions);
  return true;
}

}  // namespace quil::io
