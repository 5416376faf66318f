#pragma once
// The frames of the sequence tests: one grid, exported again with other bytes around the same mesh.
#include <sstream>
#include <string>

namespace quil::test {

// A triangle grid over UV [0,1]^2 with z = bump u v; `comment` and `gap` (the blanks after each "v")
// change the bytes around the coordinates but not the mesh.
inline std::string frameGridObj(int n, double bump, const std::string& comment = "# frame",
                                const std::string& gap = " ") {
  std::ostringstream o;
  o.precision(17);
  o << comment << "\r\n";
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const double u = static_cast<double>(i) / n, v = static_cast<double>(j) / n;
      o << "v" << gap << u << ' ' << v << ' ' << bump * u * v << "\r\n";
    }
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) o << "vt " << (i + 0.01) / (n + 0.02) << ' ' << (j + 0.01) / (n + 0.02) << "\n";
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
      o << "f " << a << '/' << a << ' ' << b << '/' << b << ' ' << c << '/' << c << "\n";
      o << "f " << a << '/' << a << ' ' << c << '/' << c << ' ' << d << '/' << d << "\n";
    }
  return o.str();
}

}  // namespace quil::test
