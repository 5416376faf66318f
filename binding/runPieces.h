#pragma once

#include <cstddef>
#include <functional>

namespace quil::io {

/// The most threads one read starts: past this, the memory bus, not the cores, sets the pace.
inline constexpr std::size_t kMaxReadThreads = 16;

/// The CPUs this process may run on (its affinity mask, else what the machine reports), at least 1 and
/// at most kMaxReadThreads, nor more than limitReadThreads allows.
std::size_t readThreads();

/// Caps readThreads() for the rest of the process: for one of several processes sharing the CPUs.
/// @param[in] most  at least 1
void limitReadThreads(std::size_t most);

/// Runs task(k) for every k below count, on up to readThreads() threads, the calling one among them, and
/// returns when all are done. Where no thread can be started the calling thread runs the rest. The first
/// exception a task throws, by k, is thrown again here once every thread has stopped.
/// @param[in] count  number of tasks
/// @param[in] task   called once with each k, from any of the threads
void runPieces(std::size_t count, const std::function<void(std::size_t)>& task);

}  // namespace quil::io
