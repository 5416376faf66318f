#include "common/stagedRegistry.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <memory>

#include <unistd.h>

namespace quil::common {

// Each slot's state counts its changes (state / 4) and tells its phase (state % 4). A reader in a
// signal handler copies the path and keeps the copy only when the state did not change meanwhile,
// so a path being rewritten on another thread is never half read.
struct StagedRegistry::Slot {
  static constexpr std::uint64_t kFree = 0;
  static constexpr std::uint64_t kWriting = 1;
  static constexpr std::uint64_t kHeld = 2;

  explicit Slot(std::size_t size) : capacity(size), path(new std::atomic<char>[size]) {}

  std::atomic<std::uint64_t> state{kFree};
  const std::size_t capacity;
  const std::unique_ptr<std::atomic<char>[]> path;
  Slot* next = nullptr;
};

namespace {

using Slot = StagedRegistry::Slot;

// Slots are never freed: a handler may be reading one at any time. They are reused instead.
std::atomic<Slot*> gSlots{nullptr};

std::uint64_t phaseOf(std::uint64_t state) { return state % 4; }
std::uint64_t nextState(std::uint64_t state, std::uint64_t phase) { return (state / 4 + 1) * 4 + phase; }

bool claim(Slot* slot, std::size_t size) {
  if (slot->capacity < size) return false;
  std::uint64_t state = slot->state.load(std::memory_order_relaxed);
  if (phaseOf(state) != Slot::kFree) return false;
  return slot->state.compare_exchange_strong(state, nextState(state, Slot::kWriting), std::memory_order_acquire);
}

extern "C" void onTerminatingSignal(int signal) {
  StagedRegistry::removeRegisteredFiles();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signal, &byDefault, nullptr);
  // Delivered once this handler returns and the signal is unblocked: the process ends as it would have.
  ::raise(signal);
}

}  // namespace

StagedRegistry::Slot* StagedRegistry::add(const std::string& absolutePath) {
  const std::size_t size = absolutePath.size() + 1;
  if (size > PATH_MAX) return nullptr;
  Slot* slot = nullptr;
  for (Slot* s = gSlots.load(std::memory_order_acquire); s != nullptr && slot == nullptr; s = s->next) {
    if (claim(s, size)) slot = s;
  }
  if (slot == nullptr) {
    // Room for the usual path lengths, so that a slot can be reused for the next file.
    slot = new Slot(size < 512 ? 512 : size);
    slot->state.store(Slot::kWriting, std::memory_order_relaxed);
    slot->next = gSlots.load(std::memory_order_relaxed);
    while (!gSlots.compare_exchange_weak(slot->next, slot, std::memory_order_release, std::memory_order_relaxed)) {
    }
  }
  // The change of phase is seen before any byte of the new path.
  std::atomic_thread_fence(std::memory_order_release);
  for (std::size_t k = 0; k < size; ++k) slot->path[k].store(absolutePath.c_str()[k], std::memory_order_relaxed);
  const std::uint64_t writing = slot->state.load(std::memory_order_relaxed);
  slot->state.store(nextState(writing, Slot::kHeld), std::memory_order_release);
  return slot;
}

void StagedRegistry::release(Slot* slot) {
  if (slot == nullptr) return;
  const std::uint64_t held = slot->state.load(std::memory_order_relaxed);
  slot->state.store(nextState(held, Slot::kFree), std::memory_order_release);
}

void StagedRegistry::removeRegisteredFiles() {
  const int savedErrno = errno;
  char copy[PATH_MAX];
  for (Slot* s = gSlots.load(std::memory_order_acquire); s != nullptr; s = s->next) {
    const std::uint64_t before = s->state.load(std::memory_order_acquire);
    if (phaseOf(before) != Slot::kHeld) continue;
    std::size_t k = 0;
    for (; k < s->capacity && k < sizeof copy; ++k) {
      copy[k] = s->path[k].load(std::memory_order_relaxed);
      if (copy[k] == '\0') break;
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    if (k == s->capacity || k == sizeof copy || s->state.load(std::memory_order_relaxed) != before) continue;
    ::unlink(copy);
  }
  errno = savedErrno;
}

void removeStagedFilesOnSignals() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction cleanup {};
    cleanup.sa_handler = onTerminatingSignal;
    sigemptyset(&cleanup.sa_mask);
    sigaddset(&cleanup.sa_mask, SIGINT);
    sigaddset(&cleanup.sa_mask, SIGTERM);
    ::sigaction(signal, &cleanup, nullptr);
  }
}

}  // namespace quil::common
