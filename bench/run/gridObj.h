#pragma once
// Quad grid OBJ files as bench/makeGridObj.py writes them, made in-process so that million-vertex inputs
// take a second, not a minute: (nu+1) x (nv+1) vertices over UV [0,1]^2 at (10u, 10v, amplitude sin 7u cos 5v).
#include <cmath>
#include <cstdio>
#include <string>

namespace gridobj {

inline bool write(const std::string& path, int nu, int nv, double amplitude) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "# grid %d x %d\n", nu, nv);
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i) {
      const double u = static_cast<double>(i) / nu, v = static_cast<double>(j) / nv;
      std::fprintf(f, "v %.6f %.6f %.6f\n", 10 * u, 10 * v, amplitude * std::sin(7 * u) * std::cos(5 * v));
    }
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i)
      std::fprintf(f, "vt %.7g %.7g\n", static_cast<double>(i) / nu, static_cast<double>(j) / nv);
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      const int a = j * (nu + 1) + i + 1;
      const int b = a + 1, c = a + nu + 2, d = a + nu + 1;
      std::fprintf(f, "f %d/%d %d/%d %d/%d %d/%d\n", a, a, b, b, c, c, d, d);
    }
  return std::fclose(f) == 0;
}

}  // namespace gridobj
