#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quil::io {

/// Writes the correspondence as CSV: a header `index,a,b,c,wa,wb,wc`, then one row per geometry index.
/// Weights are written with 9 significant digits, enough for a float to read back to the same value.
/// @param[in] a,b,c     #P lists of target vertex indices
/// @param[in] wa,wb,wc  #P lists of their single-precision weights
/// @return the CSV text; rows stop at the shortest list
std::string correspondenceCsv(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b,
                              const std::vector<std::int32_t>& c, const std::vector<float>& wa,
                              const std::vector<float>& wb, const std::vector<float>& wc);

}  // namespace quil::io
