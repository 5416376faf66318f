// memoryLimited BYTES PROGRAM [ARGS...]: runs PROGRAM with its address space limited to BYTES, so that a
// test can tell a refusal from a run that failed to allocate.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: memoryLimited BYTES PROGRAM [ARGS...]\n");
    return 127;
  }
  const rlim_t bytes = std::strtoull(argv[1], nullptr, 10);
  const struct rlimit limit = {bytes, bytes};
  if (setrlimit(RLIMIT_AS, &limit) != 0) {
    std::perror("memoryLimited: setrlimit");
    return 127;
  }
  execv(argv[2], argv + 2);
  std::perror("memoryLimited: execv");
  return 127;
}
