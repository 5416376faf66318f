#pragma once
// The plainest exact file work a quilmorph run cannot go below: read whole files, parse every number with
// std::from_chars into flat arrays, write positions back with std::to_chars. No checks beyond what keeps
// it from reading out of bounds; these programs are measuring sticks, not tools.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace floorobj {

struct Text {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::string_view view() const { return {bytes.get(), size}; }
};

struct Mesh {
  std::vector<double> positions;  // x y z per vertex
  std::vector<float> uvs;         // u v per vt line
  std::vector<std::int32_t> faceCounts;
  std::vector<std::int32_t> faceVertices;  // 0-based
  std::vector<std::int32_t> faceUvs;       // 0-based, -1 where a corner has none
  std::size_t vertexCount() const { return positions.size() / 3; }
};

[[noreturn]] inline void die(const std::string& what) {
  std::fprintf(stderr, "floor: %s\n", what.c_str());
  std::exit(1);
}

inline Text readAll(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) die("cannot open " + path);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) die("not a regular file: " + path);
  Text text;
  text.size = static_cast<std::size_t>(info.st_size);
  text.bytes.reset(new char[text.size + 1]);  // not zero-filled
  std::size_t used = 0;
  while (used < text.size) {
    const ssize_t got = ::read(fd, text.bytes.get() + used, text.size - used);
    if (got <= 0) die("cannot read " + path);
    used += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return text;
}

inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

template <class T>
const char* number(const char* at, const char* end, T& value) {
  while (at < end && blank(*at)) ++at;
  const auto result = std::from_chars(at, end, value);
  if (result.ec != std::errc()) die("bad number");
  return result.ptr;
}

// One face corner: v, v/vt, v/vt/vn or v//vn; negative indices count back from the elements so far.
inline const char* corner(const char* at, const char* end, Mesh& mesh) {
  long long vertex = 0;
  at = number(at, end, vertex);
  long long uv = 0;
  if (at < end && *at == '/') {
    ++at;
    if (at < end && *at != '/') at = number(at, end, uv);
    if (at < end && *at == '/') {
      long long normal = 0;
      at = number(at + 1, end, normal);
    }
  }
  const auto resolve = [](long long index, std::size_t count) {
    return static_cast<std::int32_t>(index < 0 ? static_cast<long long>(count) + index : index - 1);
  };
  mesh.faceVertices.push_back(resolve(vertex, mesh.vertexCount()));
  mesh.faceUvs.push_back(uv == 0 ? -1 : resolve(uv, mesh.uvs.size() / 2));
  return at;
}

inline Mesh parse(std::string_view text) {
  Mesh mesh;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (at < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (!lineEnd) lineEnd = end;
    if (lineEnd - at > 2 && at[0] == 'v' && at[1] == ' ') {
      double xyz[3];
      const char* p = at + 2;
      for (double& c : xyz) p = number(p, lineEnd, c);
      mesh.positions.insert(mesh.positions.end(), xyz, xyz + 3);
    } else if (lineEnd - at > 3 && at[0] == 'v' && at[1] == 't' && at[2] == ' ') {
      float uv[2];
      const char* p = at + 3;
      for (float& c : uv) p = number(p, lineEnd, c);
      mesh.uvs.insert(mesh.uvs.end(), uv, uv + 2);
    } else if (lineEnd - at > 2 && at[0] == 'f' && at[1] == ' ') {
      const char* p = at + 2;
      std::int32_t corners = 0;
      for (;;) {
        while (p < lineEnd && blank(*p)) ++p;
        if (p == lineEnd) break;
        p = corner(p, lineEnd, mesh);
        ++corners;
      }
      mesh.faceCounts.push_back(corners);
    }
    at = lineEnd + 1;
  }
  return mesh;
}

/// Writes base's text with every v line's x y z replaced by shortest round-trip decimals of positions,
/// through a bounded buffer, synced once.
inline void writeObj(const std::string& path, std::string_view base, const std::vector<double>& positions) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) die("cannot create " + path);
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  std::vector<char> buffer(kChunk + 4096);
  std::size_t used = 0;
  const auto flush = [&] {
    for (std::size_t put = 0; put < used;) {
      const ssize_t n = ::write(fd, buffer.data() + put, used - put);
      if (n <= 0) die("cannot write " + path);
      put += static_cast<std::size_t>(n);
    }
    used = 0;
  };
  std::size_t vertex = 0;
  const char* at = base.data();
  const char* const end = base.data() + base.size();
  while (at < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    lineEnd = lineEnd ? lineEnd + 1 : end;
    if (lineEnd - at > 2 && at[0] == 'v' && at[1] == ' ' && vertex * 3 < positions.size()) {
      char* out = buffer.data() + used;
      *out++ = 'v';
      for (int axis = 0; axis < 3; ++axis) {
        *out++ = ' ';
        out = std::to_chars(out, out + 32, positions[vertex * 3 + static_cast<std::size_t>(axis)]).ptr;
      }
      *out++ = '\n';
      used = static_cast<std::size_t>(out - buffer.data());
      ++vertex;
    } else {
      for (const char* p = at; p < lineEnd;) {
        const std::size_t n = std::min(static_cast<std::size_t>(lineEnd - p), buffer.size() - used);
        std::memcpy(buffer.data() + used, p, n);
        used += n;
        p += n;
        if (used == buffer.size()) flush();
      }
    }
    if (used >= kChunk) flush();
    at = lineEnd;
  }
  flush();
  if (::fsync(fd) != 0 || ::close(fd) != 0) die("cannot sync " + path);
}

/// Reads and parses the three inputs, as every run must.
struct Inputs {
  Text baseText;
  Mesh base, pre, target;
};

inline Inputs readInputs(const std::string& base, const std::string& pre, const std::string& target) {
  Inputs in;
  in.baseText = readAll(base);
  in.base = parse(in.baseText.view());
  in.pre = parse(readAll(pre).view());
  in.target = parse(readAll(target).view());
  if (in.pre.vertexCount() != in.target.vertexCount()) die("PRE and TARGET differ in vertex count");
  return in;
}

}  // namespace floorobj
