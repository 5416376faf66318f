#pragma once
#include <cstdint>
#include <string>

/// How much memory one worker of a frame sequence needs, measured on meshes of 10k to 1M vertices: the
/// host session, the node and its binding, the frame's TARGET and OUT's text pieces.
inline constexpr std::uint64_t kWorkerBytesPerVertex = 600;
inline constexpr std::uint64_t kWorkerFixedBytes = std::uint64_t{96} << 20;

/// The CPUs this process may run on (its affinity), at least 1.
int usableCpus();

/// The memory this process may still use: the smallest of the machine's available memory, its address
/// space limit and its control group's limit less its use; UINT64_MAX when none is known.
std::uint64_t availableMemory();

/// The processes that deform a run's frames, the run among them: `asked` (0: usableCpus()), at most
/// `frames`, lowered so that they fit in `available` bytes; `notice` tells why when it was lowered for memory (empty
/// otherwise).
/// @param[in] vertices  BASE's and TARGET's vertices together
int jobCount(int asked, int frames, std::uint64_t vertices, std::uint64_t available, std::string& notice);
