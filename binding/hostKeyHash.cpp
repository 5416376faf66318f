#include "binding/hostKeyHash.h"

std::uint64_t HostKeyHash::key(quil::io::BindingMethod method) {
  // The method too, so that no key can stand for another method's.
  word(static_cast<std::uint64_t>(method));
  // 0 means "unknown" in a binding file.
  return h_ == 0 ? 1 : h_;
}
