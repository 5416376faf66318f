/*
 * Sorts by counting 16-bit digits from the lowest up, turning the counts into start offsets; 40
 * bits take three passes.
 */
#include "bind/radixSort.h"

#include <algorithm>
#include <cstddef>

namespace quil::bind::detail {

void radixSort(std::vector<std::uint64_t>& keys, int bits) {
  std::vector<std::uint64_t> other(keys.size());
  std::vector<std::size_t> start(1u << 16);
  for (int shift = 0; shift < bits; shift += 16) {
    std::fill(start.begin(), start.end(), 0);
    for (const std::uint64_t k : keys) {
      ++start[(k >> shift) & 0xffffu];
    }
    std::size_t sum = 0;
    for (std::size_t& s : start) {
      const std::size_t here = s;
      s = sum;
      sum += here;
    }
    // Walking forward keeps keys with equal digits in order, which preserves the earlier passes'
    // work.
    for (const std::uint64_t k : keys) {
      other[start[(k >> shift) & 0xffffu]++] = k;
    }
    keys.swap(other);
  }
}

}  // namespace quil::bind::detail
