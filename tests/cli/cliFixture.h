#pragma once
// Files and runs shared by the command-line tests: each test gets a fresh folder with a BASE grid and a
// PRE/TARGET grid pair over the same UV square.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "binding/bindingFile.h"
#include "tests/cli/runProcess.h"

namespace quil::test {

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

/// The binding a file holds; a file that does not decode fails the test.
inline quil::io::StoredBinding decodedBinding(const std::string& path) {
  quil::io::StoredBinding binding;
  std::string error;
  EXPECT_TRUE(quil::io::decodeBinding(readText(path), binding, error)) << path << ": " << error;
  return binding;
}

inline bool exists(const std::string& path) {
  struct stat st;
  // stat follows links, so a link whose target is gone counts as absent.
  return stat(path.c_str(), &st) == 0;
}

/// The v lines of an OBJ text, in order.
inline std::vector<std::string> vertexLines(const std::string& obj) {
  std::vector<std::string> lines;
  std::istringstream in(obj);
  for (std::string line; std::getline(in, line);) {
    // The prefix includes the space, which keeps vt and vn lines out.
    if (line.rfind("v ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

/// A quad grid OBJ over UV [0,1]^2 with z = bump(u, v), UVs slightly inside the square.
inline std::string uvGridObj(int n, double bump, bool triangles = false) {
  std::ostringstream o;
  o << "# made by a test\no grid\n";
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      double u = static_cast<double>(i) / n, v = static_cast<double>(j) / n;
      // The product peaks at 1/16 in the middle, so the factor 16 makes bump the height there:
      // with 0.5, u = v = 0.5 gives z = 0.5. Border vertices stay at z = 0.
      double z = bump * u * (1 - u) * v * (1 - v) * 16;
      o << "v " << u << ' ' << v << ' ' << z << "\n";
    }
  }
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) o << "vt " << (i + 0.013) / (n + 0.03) << ' ' << (j + 0.011) / (n + 0.03) << "\n";
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // OBJ indices start at 1 and a row holds n + 1 vertices. With n = 6 the first cell is 1, 2,
      // 9, 8, which walks around the quad.
      int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
      if (triangles) {
        o << "f " << a << '/' << a << ' ' << b << '/' << b << ' ' << c << '/' << c << "\n";
        o << "f " << a << '/' << a << ' ' << c << '/' << c << ' ' << d << '/' << d << "\n";
      } else {
        o << "f " << a << '/' << a << ' ' << b << '/' << b << ' ' << c << '/' << c << ' ' << d << '/' << d << "\n";
      }
    }
  }
  return o.str();
}

/// args run with their address space limited to bytes (0: no limit), so that a test can tell a refusal
/// from a run that failed to allocate; no limit under AddressSanitizer, whose shadow memory cannot live
/// under one.
inline std::vector<std::string> memoryLimited(std::vector<std::string> args, long long bytes) {
#if defined(__SANITIZE_ADDRESS__)
  bytes = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  bytes = 0;
#endif
#endif
  if (bytes > 0) args.insert(args.begin(), {QUIL_MEMORY_LIMITED, std::to_string(bytes)});
  return args;
}

class CliFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array.
    char tmpl[] = "/tmp/quilmorph-cli-XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(nullptr, made);
    dir_ = made;
    writeText(path("base.obj"), uvGridObj(9, 0.0));
    writeText(path("pre.obj"), uvGridObj(6, 0.0, true));
    writeText(path("target.obj"), uvGridObj(6, 0.5, true));
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, when dir_ may still be empty.
    if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::vector<std::string> deformArgs(const std::string& out = "out.obj") const {
    return {QUIL_TOOL,       "deform",   "--base",           path("base.obj"), "--pre",
            path("pre.obj"), "--target", path("target.obj"), "--out",          path(out)};
  }
  std::vector<std::string> bindArgs(const std::string& binding = "b.qmb") const {
    return {QUIL_TOOL, "bind", "--base", path("base.obj"), "--pre", path("pre.obj"), "--binding", path(binding)};
  }

  static ProcessResult run(std::vector<std::string> args, const std::vector<std::string>& more = {},
                           bool onTerminal = false) {
    args.insert(args.end(), more.begin(), more.end());
    return runProcess(args, onTerminal);
  }

  std::string dir_;
};

}  // namespace quil::test
