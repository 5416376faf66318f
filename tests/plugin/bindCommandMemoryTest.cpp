// quilMorphBind when memory runs out: the command fails with its error line, the host goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/plugin/bindCommandFixture.h"

namespace {
// While not 0, every allocation of at least this many bytes fails, in the test and in the modules alike.
std::atomic<std::size_t> failFrom{0};
}  // namespace

// Under AddressSanitizer the modules take the sanitizer's operator new whatever the test defines: there the
// test is skipped and the allocator left alone.
#ifndef __SANITIZE_ADDRESS__
namespace {
void* allocate(std::size_t n) {
  const std::size_t limit = failFrom.load(std::memory_order_relaxed);
  if (limit != 0 && n >= limit) throw std::bad_alloc();
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

TEST_F(BindCommandTest, RunningOutOfMemoryFailsTheCommandNotTheHost) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "allocations cannot be made to fail under AddressSanitizer";
#endif
  // About 90k vertices: reading them takes lists of megabytes.
  const MObject big = makeNode("big", testmesh::grid(300, 300));
  const auto before = arrays(big);
  transcript.clear();
  failFrom = std::size_t{1} << 20;
  const bool ran = run("quilMorphBind -m surface quilMorph2");
  failFrom = 0;
  EXPECT_FALSE(ran);
  EXPECT_EQ(std::vector<std::string>{"quilMorphBind: not enough memory to bind these meshes"}, errors());
  EXPECT_EQ(before, arrays(big));
  EXPECT_TRUE(run("quilMorphBind -m surface quilMorph2"));
}

}  // namespace
