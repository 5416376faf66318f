#pragma once

#include <cstdint>
#include <vector>

namespace quil::bind::detail {

/// Sorts keys ascending, 16 bits a pass (the keys' low `bits` bits only; the rest must be 0).
void radixSort(std::vector<std::uint64_t>& keys, int bits);

}  // namespace quil::bind::detail
