/*
 * Hashes bytes one by one, so a result passed back as basis continues the hash.
 */
#include "common/checksum.h"

namespace quil::common {

std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t basis) {
  std::uint64_t hash = basis;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace quil::common
